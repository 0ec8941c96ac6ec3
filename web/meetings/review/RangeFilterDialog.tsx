"use client";

// "Filter transcript": a From/To range by duration, by time or by transcript number.
import { useId, useState, type FormEvent } from "react";
import type { TranscriptRange } from "@/api/transcriptPages";
import { TextField } from "@/ui/FormControls";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import { Button } from "@/ui/Button";
import { parseRange, type RangeMode } from "./rangeFilter";
import type { ReviewTexts } from "./texts";

export function RangeFilterDialog({
  active,
  onApply,
  onClose,
  texts,
}: {
  /** A range filter is in force: the dialog offers "Clear filter". */
  active: boolean;
  /** A valid range, or null for "Clear filter"; the dialog closes after it. */
  onApply(range: TranscriptRange | null): void;
  onClose(): void;
  texts: ReviewTexts;
}) {
  const id = useId();
  const [mode, setMode] = useState<RangeMode>("duration");
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [refused, setRefused] = useState(false);
  const modes: Array<[RangeMode, string]> = [
    ["duration", texts.byDuration],
    ["time", texts.byTime],
    ["index", texts.transcriptNumber],
  ];

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const parsed = parseRange(mode, from, to);
    setRefused(!parsed.ok);
    if (parsed.ok) onApply(parsed.range);
  };

  const inputType = mode === "time" ? "datetime-local" : "text";
  return (
    <ModalDialog title={texts.filterTranscript} onClose={onClose} closeLabel={texts.close}>
      <form className="flex flex-col gap-4" onSubmit={submit}>
        <fieldset className="flex flex-wrap gap-4">
          {modes.map(([value, label]) => (
            <label key={value} className="flex items-center gap-2">
              <input
                type="radio"
                name={`${id}-mode`}
                checked={mode === value}
                onChange={() => {
                  setMode(value);
                  setFrom("");
                  setTo("");
                  setRefused(false);
                }}
              />
              {label}
            </label>
          ))}
        </fieldset>
        <div className="grid grid-cols-2 gap-3">
          <TextField
            id={`${id}-from`}
            label={texts.from}
            type={inputType}
            inputMode={mode === "time" ? undefined : "numeric"}
            placeholder={mode === "duration" ? texts.durationHint : undefined}
            value={from}
            onChange={(event) => setFrom(event.target.value)}
          />
          <TextField
            id={`${id}-to`}
            label={texts.to}
            type={inputType}
            inputMode={mode === "time" ? undefined : "numeric"}
            placeholder={mode === "duration" ? texts.durationHint : undefined}
            value={to}
            onChange={(event) => setTo(event.target.value)}
          />
        </div>
        {active && (
          <Button className="self-start" onClick={() => onApply(null)}>
            {texts.clearFilter}
          </Button>
        )}
        <DialogActions
          error={refused ? texts.rangeInvalid : null}
          dismissLabel={texts.cancel}
          onDismiss={onClose}
          submitLabel={texts.apply}
          busy={false}
        />
      </form>
    </ModalDialog>
  );
}
