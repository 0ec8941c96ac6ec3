"use client";

// The frame of every settings section: its heading, the read-only hint for those who cannot
// save, and the outcome of the last save.
import { useState, type ReactNode } from "react";
import { errorDetailText } from "@/api/errors";
import { FormMessage } from "@/ui/FormControls";

/** The outcome of the last save of a section. */
export type SaveOutcome = { tone: "error" | "success"; text: string } | null;

/** A section's save: runs `action`, then shows `done`, or the server's detail, else `failed`. */
export function useSectionSave() {
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState<SaveOutcome>(null);
  const run = async (action: () => Promise<void>, done: string, failed: string) => {
    setBusy(true);
    setOutcome(null);
    try {
      await action();
      setOutcome({ tone: "success", text: done });
    } catch (failure) {
      setOutcome({ tone: "error", text: errorDetailText(failure) ?? failed });
    } finally {
      setBusy(false);
    }
  };
  return { busy, outcome, setOutcome, run };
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
