// The transcript export as a file the user keeps.

const unsafeRuns = /[\\/:*?"<>|]+/g;
const spaceRuns = /\s+/g;
const longestBase = 80;

function isoDay(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/**
 * The trimmed meeting name with runs of characters file systems refuse, and runs of white
 * space, each turned into one "_", cut to 80 characters ("meeting" when empty), then "_", the
 * local date and ".txt".
 */
export function transcriptFileName(meetingName: string, today: Date): string {
  const safe = meetingName.trim().replace(unsafeRuns, "_").replace(spaceRuns, "_");
  // Cut by characters, not UTF-16 units, so no emoji or CJK extension is split in half.
  const base = Array.from(safe).slice(0, longestBase).join("") || "meeting";
  return `${base}_${isoDay(today)}.txt`;
}

/** Hands `text` to the browser as a UTF-8 text file named `fileName`. */
export function saveTextFile(fileName: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: "text/plain;charset=utf-8" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has taken the data once the click's task ends.
  window.setTimeout(() => URL.revokeObjectURL(url), 0);
}
