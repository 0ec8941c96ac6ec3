"use client";

// A modal dialog frame: dark backdrop, Escape and backdrop clicks close it, labelled by its title.
// Only the newest open dialog is shown; the others wait beneath it with their state intact.
import { X } from "lucide-react";
import { useEffect, useId, useRef, type ReactNode } from "react";
import { useModalLayer } from "./useModalLayer";
import { buttonClass } from "./Button";

/** Props of `ModalDialog`. */
export type ModalDialogProps = {
  /** The heading, which also names the dialog. */
  title: string;
  /** A line under the heading. */
  description?: string;
  /** Called on Escape, a backdrop click or the close button. */
  onClose(): void;
  /** Accessible name of the close button. */
  closeLabel: string;
  /** Extra classes of the panel (width). */
  className?: string;
  children: ReactNode;
};

/** The frame every dialog uses. */
export function ModalDialog({
  title,
  description,
  onClose,
  closeLabel,
  className = "max-w-md",
  children,
}: ModalDialogProps) {
  const titleId = useId();
  const descriptionId = useId();
  const panel = useRef<HTMLDivElement>(null);
  const isTop = useModalLayer(true, panel, onClose);

  useEffect(() => {
    if (isTop) panel.current?.focus();
  }, [isTop]);

  return (
    <div
      hidden={!isTop}
      className="no-drag fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descriptionId : undefined}
        tabIndex={-1}
        className={`no-drag flex max-h-[calc(100dvh-2rem)] w-full flex-col rounded-dialog border border-border bg-surface p-6 text-text shadow-xl outline-none ${className}`}
      >
        <div className="mb-4 flex items-start justify-between gap-4">
          <div>
            <h2 id={titleId} className="font-display text-title font-semibold">
              {title}
            </h2>
            {description ? (
              <p id={descriptionId} className="mt-1 text-body text-muted">
                {description}
              </p>
            ) : null}
          </div>
          <button
            type="button"
            onClick={onClose}
            aria-label={closeLabel}
            className="rounded-control p-1 text-muted hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-brand-500"
          >
            <X size={18} aria-hidden />
          </button>
        </div>
        <div className="min-h-0 overflow-y-auto">{children}</div>
      </div>
    </div>
  );
}

/** Props of `DialogActions`. */
export type DialogActionsProps = {
  /** A save failure to show above the buttons, or null. */
  error: string | null;
  /** Label and action of the secondary button. */
  dismissLabel: string;
  onDismiss(): void;
  /** Label of the submit button, and whether a save is under way. */
  submitLabel: string;
  busy: boolean;
  /** Whether the form lacks something it needs: the submit button waits for it. */
  incomplete?: boolean;
};

/** The end of a form dialog: its save error, then the dismiss and submit buttons. */
export function DialogActions({
  error,
  dismissLabel,
  onDismiss,
  submitLabel,
  busy,
  incomplete = false,
}: DialogActionsProps) {
  return (
    <>
      {error ? (
        <p role="alert" className="text-body text-danger">
          {error}
        </p>
      ) : null}
      <div className="flex justify-end gap-2">
        <button type="button" onClick={onDismiss} className={buttonClass("secondary")}>
          {dismissLabel}
        </button>
        <button type="submit" disabled={busy || incomplete} className={buttonClass("primary")}>
          {submitLabel}
        </button>
      </div>
    </>
  );
}
