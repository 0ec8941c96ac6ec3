"use client";

// Beside the meeting's state while it records: a recording dot, the microphone's level in bars,
// and the warning when the meter has read no sound for a while.
import { useEffect, useRef, useState } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { barHeightPercent } from "../audio/levelMeter";
import { SilenceWatch } from "../audio/silenceWatch";
import { meetingTexts } from "./texts";

/** The recorder's latest levels (48 numbers 0..1) as a small meter; mounted while recording. */
export function RecordingLevel({ levels }: { levels: readonly number[] }) {
  const texts = useTexts(meetingTexts);
  const watch = useRef<SilenceWatch | null>(null);
  const [soundless, setSoundless] = useState(false);
  useEffect(() => {
    watch.current ??= new SilenceWatch();
    setSoundless(watch.current.observe(levels, performance.now()));
  }, [levels]);
  const loudest = Math.max(0, ...levels);
  return (
    <span className="inline-flex items-center gap-2">
      <span
        role="img"
        aria-label={texts.recordingIndicator}
        className="size-2.5 animate-pulse rounded-full bg-danger"
      />
      <span
        role="meter"
        aria-label={texts.microphoneLevel}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(loudest * 100)}
        className="flex h-5 w-24 items-end gap-px"
      >
        {levels.map((level, index) => (
          <span
            key={index}
            className="flex-1 rounded-t-sm bg-brand-600"
            style={{ height: `${barHeightPercent(level)}%` }}
          />
        ))}
      </span>
      {soundless && (
        <span role="status" className="max-w-xs text-caption text-warning">
          {texts.noSound}
        </span>
      )}
    </span>
  );
}
