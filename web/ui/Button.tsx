// The one button style of the client: three looks, one focus ring. Links that act as buttons take
// the same classes through `buttonClass`.
import type { ButtonHTMLAttributes } from "react";

/** How a button looks: the main action, a quiet alternative, or a destructive action. */
export type ButtonVariant = "primary" | "secondary" | "danger";

/** The keyboard focus ring every control shares. */
export const focusRing =
  "focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500";

/** Regular buttons sit in dialogs and toolbars; large ones end the account forms. */
export type ButtonSize = "regular" | "large";

const sizes: Record<ButtonSize, string> = {
  regular: "px-4 py-2 font-medium",
  large: "px-4 py-2.5 text-lead font-semibold",
};

const looks: Record<ButtonVariant, string> = {
  primary: "bg-brand-600 text-white hover:bg-brand-700",
  secondary: "border border-border hover:bg-surface-muted",
  danger: "bg-danger text-white hover:bg-danger/90",
};

/**
 * The classes of a button of `variant` and `size`, followed by `extra` (layout and width only: a
 * second colour or padding would leave the winner to the style sheet's order).
 */
export function buttonClass(
  variant: ButtonVariant,
  size: ButtonSize = "regular",
  extra = "",
): string {
  const base = "inline-flex items-center justify-center gap-2 rounded-control transition";
  const states = "disabled:cursor-not-allowed disabled:opacity-60";
  return `${base} ${sizes[size]} ${looks[variant]} ${states} ${focusRing} ${extra}`.trim();
}

/** Props of `Button`: a plain button element with a look. */
export type ButtonProps = ButtonHTMLAttributes<HTMLButtonElement> & {
  variant?: ButtonVariant;
  size?: ButtonSize;
};

/** A button; `type` defaults to "button" so that it never submits a form by accident. */
export function Button({
  variant = "secondary",
  size = "regular",
  className,
  type = "button",
  ...rest
}: ButtonProps) {
  return <button type={type} className={buttonClass(variant, size, className)} {...rest} />;
}
