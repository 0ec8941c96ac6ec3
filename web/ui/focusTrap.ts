// Keeps Tab and Shift+Tab inside a modal panel: past the last control focus wraps to the first,
// before the first to the last.

const FOCUSABLE = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type='hidden'])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[tabindex]:not([tabindex='-1'])",
].join(",");

/** The controls inside `panel` that Tab can reach, in document order. */
export function focusableIn(panel: HTMLElement): HTMLElement[] {
  return Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) => !element.closest("[hidden], [inert]"),
  );
}

/**
 * Where Tab should go instead of the browser's choice, or null to let the browser move focus
 * (it stays inside the panel on its own). `active` is the element focused now.
 */
export function wrappedFocusTarget(
  controls: readonly HTMLElement[],
  active: Element | null,
  backwards: boolean,
): HTMLElement | null {
  const first = controls[0];
  const last = controls.at(-1);
  if (first === undefined || last === undefined) return null;
  const index = active === null ? -1 : controls.indexOf(active as HTMLElement);
  if (index === -1) return backwards ? last : first;
  if (backwards && index === 0) return last;
  if (!backwards && index === controls.length - 1) return first;
  return null;
}
