// The partners section's search and filters, and the check of a partner form.
import type { PartnerFields, ProjectPartner } from "@/api/projects";

/** The partner filters, in the order the section lists them. */
export const partnerFilters = ["all", "email", "phone", "note"] as const;

/** One partner filter. */
export type PartnerFilter = (typeof partnerFilters)[number];

const filled = (value: string | null | undefined) => (value ?? "").trim() !== "";

/** The partners matching `search` (any of their texts, case-insensitive) and `filter`. */
export function filterPartners(
  partners: readonly ProjectPartner[],
  search: string,
  filter: PartnerFilter,
): ProjectPartner[] {
  const needle = search.trim().toLocaleLowerCase();
  return partners.filter((partner) => {
    if (filter !== "all" && !filled(partner[filter])) return false;
    if (needle === "") return true;
    return [partner.name, partner.title, partner.email, partner.phone, partner.note].some((value) =>
      (value ?? "").toLocaleLowerCase().includes(needle),
    );
  });
}

/** A partner form trimmed for sending, or null when the required name is missing. */
export function partnerToSend(form: PartnerFields): PartnerFields | null {
  const name = form.name.trim();
  if (name === "") return null;
  const trim = (value: string | null | undefined) => (value ?? "").trim();
  return {
    name,
    title: trim(form.title),
    email: trim(form.email),
    phone: trim(form.phone),
    note: trim(form.note),
  };
}
