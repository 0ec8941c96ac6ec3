// The form pieces every form shares, so that every page looks and behaves alike.
import type {
  InputHTMLAttributes,
  ReactNode,
  SelectHTMLAttributes,
  TextareaHTMLAttributes,
} from "react";
import { buttonClass, focusRing } from "./Button";

/** Classes of every form control: text, date, choice and note fields alike. */
const controlClass =
  "block w-full rounded-control border border-border bg-surface px-3 py-2 text-lead text-text outline-none transition focus:border-brand-500 focus:ring-2 focus:ring-brand-500/30 disabled:opacity-60";

/** A label over a control, with an optional hint under it. */
function LabelledControl({
  id,
  label,
  hint,
  children,
}: {
  id: string;
  label: string;
  hint?: ReactNode;
  children: ReactNode;
}) {
  return (
    <div className="space-y-1.5">
      <label htmlFor={id} className="block text-body font-medium">
        {label}
      </label>
      {children}
      {hint ? <p className="text-caption text-muted">{hint}</p> : null}
    </div>
  );
}

/** Props of `TextField`. */
export type TextFieldProps = InputHTMLAttributes<HTMLInputElement> & {
  /** The visible label. */
  label: string;
  /** The input's id (also ties the label to it). */
  id: string;
};

/** A labelled input. */
export function TextField({ label, id, className, ...input }: TextFieldProps) {
  return (
    <LabelledControl id={id} label={label}>
      <input id={id} className={`${controlClass} ${className ?? ""}`} {...input} />
    </LabelledControl>
  );
}

/** Props of `SelectField`: the `<option>`s are its children. */
export type SelectFieldProps = SelectHTMLAttributes<HTMLSelectElement> & {
  label: string;
  id: string;
  /** A line under the choice. */
  hint?: ReactNode;
};

/** A labelled choice. */
export function SelectField({ label, id, hint, className, children, ...select }: SelectFieldProps) {
  return (
    <LabelledControl id={id} label={label} hint={hint}>
      <select id={id} className={`${controlClass} ${className ?? ""}`} {...select}>
        {children}
      </select>
    </LabelledControl>
  );
}

/** Props of `TextAreaField`. */
export type TextAreaFieldProps = TextareaHTMLAttributes<HTMLTextAreaElement> & {
  label: string;
  id: string;
};

/** A labelled text of several lines. */
export function TextAreaField({ label, id, className, ...area }: TextAreaFieldProps) {
  return (
    <LabelledControl id={id} label={label}>
      <textarea id={id} className={`${controlClass} ${className ?? ""}`} {...area} />
    </LabelledControl>
  );
}

/** The form's main button, full width; shows `busyLabel` while the request runs. */
export function SubmitButton({
  label,
  busyLabel,
  busy,
  tone = "primary",
}: {
  label: string;
  busyLabel: string;
  busy: boolean;
  tone?: "primary" | "danger";
}) {
  return (
    <button
      type="submit"
      disabled={busy}
      aria-busy={busy}
      className={buttonClass(tone, "large", "w-full")}
    >
      {busy ? busyLabel : label}
    </button>
  );
}

/** A message box above or below a form: errors are announced, notices are polite. */
export function FormMessage({
  tone,
  children,
}: {
  tone: "error" | "success";
  children: ReactNode;
}) {
  const colours =
    tone === "error"
      ? "border-danger/30 bg-danger/10 text-danger"
      : "border-success/30 bg-success/10 text-success";
  return (
    <div
      role={tone === "error" ? "alert" : "status"}
      className={`rounded-control border px-3 py-2 text-body ${colours}`}
    >
      {children}
    </div>
  );
}

/** Classes of inline links on the account pages. */
export const linkClass = `font-medium text-brand-600 underline-offset-2 hover:underline focus-visible:rounded-sm ${focusRing} dark:text-brand-300`;
