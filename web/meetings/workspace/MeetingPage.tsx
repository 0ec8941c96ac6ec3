"use client";

// The meeting page ("/recordings/detail?id=…") opens its meeting in the workspace rather than
// drawing it, so that leaving the page keeps the meeting running behind the floating card.
import { useSearchParams } from "next/navigation";
import { useEffect, useState } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { Button } from "@/ui/Button";
import { useActiveMeeting } from "../context/activeMeetingContext";
import { workspaceTexts } from "./texts";

/** Opens the meeting named by the address; says so when another meeting holds the workspace. */
export function MeetingPage() {
  const params = useSearchParams();
  const recordingId = params.get("id") ?? "";
  const observe = params.get("observe") === "1";
  const { user } = useAuth({ requireAuth: true });
  const userId = user?.id ?? null;
  const { activeMeeting, openMeetingWorkspace, expandMeetingWorkspace, endedMeetingId } =
    useActiveMeeting();
  const texts = useTexts(workspaceTexts).view;
  const [refused, setRefused] = useState(false);
  // A meeting that ended on its own page opens there again, finished.
  const endedHere = endedMeetingId === recordingId;
  // A refused page tries again once the other meeting has left the workspace.
  const freed = refused && activeMeeting === null;

  useEffect(() => {
    if (recordingId === "" || userId === null) return;
    const opened = openMeetingWorkspace({
      projectId: "",
      resumeRecording: { id: recordingId, name: "" },
      observe,
    });
    setRefused(!opened);
  }, [recordingId, observe, userId, endedHere, freed, openMeetingWorkspace]);

  if (!refused) return null;
  return (
    <div
      role="alert"
      className="m-6 flex flex-wrap items-center gap-3 rounded-card border border-border bg-surface p-4"
    >
      <p>{texts.otherMeetingOpen}</p>
      <Button onClick={expandMeetingWorkspace}>{texts.openThatMeeting}</Button>
    </div>
  );
}
