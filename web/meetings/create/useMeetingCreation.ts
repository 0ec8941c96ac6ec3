"use client";

// Sending the creation form: refuse what must not be sent, create the meeting, remember the
// user's choices, and open the new meeting in the workspace, with the microphone already open
// where the page must ask for it while the user acts.
import { useRouter } from "next/navigation";
import { useState } from "react";
import { createMeeting, createMeetingWithDocuments, hasDocuments } from "@/api/meetingCreate";
import type { ActiveMeeting } from "@/api/meetingLifecycle";
import { describeClient } from "@/api/recordingSession";
import { useTexts } from "@/i18n/LanguageProvider";
import { isDesktopApp } from "@/lib/config";
import { recordingHref } from "@/lib/routes";
import { openMicrophone } from "../audio/microphone";
import { stopStream } from "../audio/tracks";
import { recordingTexts } from "../recording/texts";
import { writeEndpointTuning } from "../setup/endpointTuning";
import { writeLanguagePrefs } from "../setup/languagePrefs";
import { writeMeetingSetup } from "../setup/meetingSetup";
import { useActiveMeeting } from "../context/activeMeetingContext";
import { creationFailure } from "./creationErrors";
import {
  blocksInstantMeeting,
  languagePrefsOf,
  meetingDocuments,
  meetingFields,
  meetingRefusal,
  meetingSetupOf,
  type MeetingForm,
} from "./meetingForm";
import { createTexts } from "./texts";

/** What the form shows after a try: a text, the meeting that blocks this one, or a notice. */
export type CreationProblem =
  | { kind: "error"; text: string }
  | { kind: "activeMeeting"; meeting: ActiveMeeting }
  /** The meeting exists but the workspace did not open it; the form only closes now. */
  | { kind: "created"; text: string };

/**
 * The microphone for the meeting, opened while the user still looks at the form so that a browser
 * that wants a user gesture grants it. The desktop app grants it without one, and its web view cuts
 * up a stream left unread until the meeting page reads it, so there the meeting page opens its own.
 */
async function openFormMicrophone(deviceId: string): Promise<MediaStream | null> {
  if (isDesktopApp) return null;
  try {
    return await openMicrophone({ deviceId: deviceId || undefined });
  } catch {
    // The meeting page opens the microphone itself and reports why it cannot.
    return null;
  }
}

/** The creation of a meeting in `project`; `create` runs it with the form as it stands. */
export function useMeetingCreation(project: { id: string; name: string }) {
  const texts = useTexts(createTexts);
  const errorTexts = useTexts(recordingTexts);
  const workspace = useActiveMeeting();
  const router = useRouter();
  const [busy, setBusy] = useState(false);
  const [problem, setProblem] = useState<CreationProblem | null>(null);

  const create = async (form: MeetingForm) => {
    const refusal = meetingRefusal(form, blocksInstantMeeting(workspace.activeMeeting));
    if (refusal !== null) {
      setProblem({ kind: "error", text: texts.refusals[refusal] });
      return;
    }
    setBusy(true);
    setProblem(null);
    try {
      const fields = meetingFields(form, project, await describeClient());
      const documents = meetingDocuments(form);
      const meeting = hasDocuments(documents)
        ? await createMeetingWithDocuments(fields, documents)
        : await createMeeting(fields);
      writeEndpointTuning(form.tuning);
      writeLanguagePrefs(languagePrefsOf(form));
      writeMeetingSetup(meeting.id, meetingSetupOf(form));
      const stream = form.scheduled ? null : await openFormMicrophone(form.audioInputDeviceId);
      const opened = workspace.openMeetingWorkspace({
        projectId: project.id,
        resumeRecording: { id: meeting.id, name: meeting.name },
        initialRecording: meeting,
        initialSetup: { recordingName: meeting.name, initialAudioStream: stream },
        autoStart: !form.scheduled,
      });
      if (opened) {
        // The form stays busy until the meeting's page replaces it: a second press must not
        // create a second meeting.
        router.push(recordingHref(meeting.id));
        return;
      }
      stopStream(stream);
      setProblem({
        kind: "created",
        text: form.scheduled ? texts.createdAhead : texts.createdNotOpened,
      });
    } catch (error) {
      const failure = creationFailure(error, errorTexts, texts.createFailed);
      setProblem(
        failure.kind === "activeMeeting" ? failure : { kind: "error", text: failure.text },
      );
    }
    setBusy(false);
  };

  return { busy, problem, create };
}
