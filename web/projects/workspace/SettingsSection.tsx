"use client";

// The frame of every settings section: its heading, the read-only hint for those who cannot
// save, and the outcome of the last save; most sections are one form with a save button.
import { useCallback, useState, type FormEvent, type ReactNode } from "react";
import { errorDetailText } from "@/api/errors";
import { Button } from "@/ui/Button";
import { FormMessage } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";

/** The outcome of the last save of a section. */
export type SaveOutcome = { tone: "error" | "success"; text: string } | null;

/** A section's save: runs `action`, then shows `done`, or the server's detail, else `failed`. */
export function useSectionSave() {
  const [done, setDone] = useState<string | null>(null);
  const save = useAction<[action: () => Promise<void>, done: string, failed: string]>(
    async (action, doneText, failed) => {
      setDone(null);
      try {
        await action();
      } catch (failure) {
        return errorDetailText(failure) ?? failed;
      }
      setDone(doneText);
    },
  );
  const { setError } = save;
  const setOutcome = useCallback(
    (next: SaveOutcome) => {
      setDone(next?.tone === "success" ? next.text : null);
      setError(next?.tone === "error" ? next.text : null);
    },
    [setError],
  );
  const outcome: SaveOutcome =
    save.error !== null
      ? { tone: "error", text: save.error }
      : done !== null
        ? { tone: "success", text: done }
        : null;
  return { busy: save.busy, outcome, setOutcome, run: save.run };
}

/** Properties of a section's frame. */
export type SettingsSectionProps = {
  title: string;
  /** The hint shown when the caller may not save; null when they may. */
  readOnlyHint: string | null;
  outcome: SaveOutcome;
  children: ReactNode;
};

/** One settings section. */
export function SettingsSection({ title, readOnlyHint, outcome, children }: SettingsSectionProps) {
  return (
    <section
      aria-label={title}
      className="flex flex-col gap-4 rounded-card border border-border bg-surface p-4"
    >
      <h2 className="font-display text-lead font-semibold">{title}</h2>
      {readOnlyHint !== null && <p className="text-caption text-muted">{readOnlyHint}</p>}
      {children}
      {outcome && <FormMessage tone={outcome.tone}>{outcome.text}</FormMessage>}
    </section>
  );
}

/** Properties of a section that is one form. */
export type SettingsFormProps = {
  title: string;
  /** Whether the caller may save; when not, the fields are disabled and the hint is shown. */
  canSave: boolean;
  readOnlyHint?: string;
  save: { busy: boolean; outcome: SaveOutcome };
  /** Whether the form lacks something it needs: the save button waits for it. */
  incomplete?: boolean;
  submitLabel: string;
  /** Runs the save; only called when the caller may save and the form is complete. */
  onSubmit(): void;
  /** Space between the fields. */
  spacing?: "gap-2" | "gap-4";
  children: ReactNode;
};

/** A settings section made of one form, its save button last. */
export function SettingsForm({
  title,
  canSave,
  readOnlyHint,
  save,
  incomplete = false,
  submitLabel,
  onSubmit,
  spacing = "gap-4",
  children,
}: SettingsFormProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (canSave && !incomplete) onSubmit();
  };
  return (
    <SettingsSection
      title={title}
      readOnlyHint={canSave ? null : (readOnlyHint ?? null)}
      outcome={save.outcome}
    >
      <form onSubmit={submit}>
        <fieldset disabled={!canSave} className={`flex flex-col ${spacing}`}>
          {children}
          <div className="flex justify-end">
            <Button type="submit" variant="primary" disabled={!canSave || save.busy || incomplete}>
              {submitLabel}
            </Button>
          </div>
        </fieldset>
      </form>
    </SettingsSection>
  );
}
