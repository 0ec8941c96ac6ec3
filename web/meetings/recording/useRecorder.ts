// The meeting page's handle on its recording session: the recorder's output as React state and
// its operations. The session itself lives in `Recorder`; this hook only ties it to the page.
import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { Recorder } from "./recorder";
import type { RecorderPorts } from "./ports";
import { pageRecorderPorts } from "./pagePorts";
import type { RecorderOptions, RecorderOutput } from "./recorderTypes";

/** The output and the operations the meeting page uses. */
export type RecorderHandle = RecorderOutput &
  Pick<
    Recorder,
    | "start"
    | "pause"
    | "resume"
    | "stop"
    | "changeMicrophone"
    | "reconfigure"
    | "sendRoomCommand"
    | "clearError"
  >;

/** One recording session for the page's lifetime; leaving the page ends it quietly. */
export function useRecorder(
  options: RecorderOptions,
  makePorts: () => RecorderPorts = pageRecorderPorts,
): RecorderHandle {
  const ref = useRef<Recorder | null>(null);
  ref.current ??= new Recorder(options, makePorts());
  const recorder = ref.current;

  useEffect(() => {
    recorder.setOptions(options);
  });

  const output = useSyncExternalStore(
    (listener) => recorder.subscribe(listener),
    () => recorder.snapshot,
    () => recorder.snapshot,
  );

  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState === "visible") recorder.refreshElapsed();
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
      recorder.leavePage();
    };
  }, [recorder]);

  return useMemo(
    () => ({
      ...output,
      start: (start) => recorder.start(start),
      pause: () => recorder.pause(),
      resume: () => recorder.resume(),
      stop: () => recorder.stop(),
      changeMicrophone: (deviceId, label, mode) => recorder.changeMicrophone(deviceId, label, mode),
      reconfigure: (settings) => recorder.reconfigure(settings),
      sendRoomCommand: (frame) => recorder.sendRoomCommand(frame),
      clearError: () => recorder.clearError(),
    }),
    [output, recorder],
  );
}
