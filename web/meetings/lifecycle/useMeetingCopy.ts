// The page's own copy of the meeting: the loaded record with the changes the page made since (a
// resume marks it live, an end marks it done). A newly loaded record replaces those changes.
import { useCallback, useMemo, useState } from "react";
import type { Meeting } from "@/api/meetingDetail";

/** The meeting as the page shows it, and the way to change the page's copy. */
export function useMeetingCopy(loaded: Meeting): [Meeting, (fields: Partial<Meeting>) => void] {
  const [changes, setChanges] = useState<{ of: Meeting; fields: Partial<Meeting> } | null>(null);
  const meeting = useMemo(
    () => (changes?.of === loaded ? { ...loaded, ...changes.fields } : loaded),
    [loaded, changes],
  );
  const change = useCallback(
    (fields: Partial<Meeting>) =>
      setChanges((previous) => ({
        of: loaded,
        fields: { ...(previous?.of === loaded ? previous.fields : {}), ...fields },
      })),
    [loaded],
  );
  return [meeting, change];
}
