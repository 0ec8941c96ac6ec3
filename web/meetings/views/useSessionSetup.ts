"use client";

// The set-up the meeting page starts and resumes with: the saved one (else the meeting's stored
// settings, else the defaults), changed by the resume dialog's audio and languages and by the
// takeover dialog's audio choice, and what it sends the backend and the speech server.
import { useCallback, useMemo, useState } from "react";
import type { Meeting } from "@/api/meetingDetail";
import type { AudioChoice } from "../create/AudioSourcePicker";
import { editedSetup, type ResumeEdits } from "../lifecycle/resumeEdits";
import { audioSettingsOf, liveSettingsOf } from "../lifecycle/sessionSettings";
import { readEndpointTuning } from "../setup/endpointTuning";
import { readMeetingSetup } from "../setup/meetingSetup";
import { startSetupOf, type StartSetup } from "../setup/startSetup";

/** The audio choice of a set-up, as the recorder and the takeover dialog take it. */
function audioChoiceOf(setup: StartSetup): AudioChoice {
  return {
    audioSourceMode:
      setup.audioSourceMode === "input_plus_shared" ? "input_plus_shared" : "input_only",
    audioInputDeviceId: setup.audioInputDeviceId ?? "",
    audioInputDeviceLabel: setup.audioInputDeviceLabel ?? "",
  };
}

/** The set-up of `meeting`, whose record as the page opened it is `opened`. */
export function useSessionSetup(meeting: Meeting, opened: Meeting) {
  // The takeover dialog's audio choice, once the user made one, replaces the saved one.
  const [audioChoice, setAudioChoice] = useState<AudioChoice | null>(null);
  // The resume dialog's audio and languages replace the saved ones, and an earlier audio choice.
  const [resumeEdits, setResumeEdits] = useState<ResumeEdits | null>(null);
  const applyResumeEdits = useCallback((edits: ResumeEdits) => {
    setAudioChoice(null);
    setResumeEdits(edits);
  }, []);
  // The meeting's stored settings count only as the page opens it; its copy changes later.
  const [storedSettings] = useState(opened);
  const setup = useMemo(() => {
    const saved = editedSetup(
      startSetupOf(readMeetingSetup(meeting.id), storedSettings),
      resumeEdits,
    );
    if (audioChoice === null) return saved;
    const { audioSourceMode, audioInputDeviceId, audioInputDeviceLabel } = audioChoice;
    return {
      ...saved,
      audioSourceMode,
      audioInputDeviceId: audioInputDeviceId || undefined,
      audioInputDeviceLabel: audioInputDeviceId ? audioInputDeviceLabel : undefined,
    };
  }, [meeting.id, storedSettings, audioChoice, resumeEdits]);
  const audio = useMemo(() => audioChoiceOf(setup), [setup]);
  const liveSettings = useMemo(
    () => liveSettingsOf(meeting.stt_context, readEndpointTuning()),
    [meeting.stt_context],
  );
  const audioSettings = useMemo(() => audioSettingsOf(setup, liveSettings), [setup, liveSettings]);
  return {
    setup,
    audio,
    audioChoice,
    chooseAudio: setAudioChoice,
    applyResumeEdits,
    liveSettings,
    audioSettings,
  };
}
