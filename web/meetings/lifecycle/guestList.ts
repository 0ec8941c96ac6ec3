// The guests typed into the end dialog: addresses separated by commas, semicolons, spaces or new
// lines; repeats (in any case) are dropped and the ones that are not e-mail addresses are named.

const addressPattern = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The typed addresses: those to mail and those that are not valid. */
export type GuestList = { guests: string[]; invalid: string[] };

/** Reads the guest field. */
export function parseGuestList(text: string): GuestList {
  const seen = new Set<string>();
  const guests: string[] = [];
  const invalid: string[] = [];
  for (const entry of text.split(/[\s,;]+/)) {
    if (entry === "" || seen.has(entry.toLowerCase())) continue;
    seen.add(entry.toLowerCase());
    (addressPattern.test(entry) ? guests : invalid).push(entry);
  }
  return { guests, invalid };
}
