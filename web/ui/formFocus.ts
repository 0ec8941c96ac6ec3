// Keyboard behaviour of the dialogs that hold a form: the focus starts on the first field, and
// Enter in a one-line field moves the form on.
import { useEffect, type RefObject } from "react";
import { focusableIn } from "./focusTrap";

/**
 * Focuses the first field in `box`, again whenever `page` changes (a form's step), and whenever
 * the dialog frame takes the focus itself (it does so when it becomes the top dialog).
 */
export function useFirstFieldFocus(box: RefObject<HTMLElement | null>, page: unknown = 0): void {
  useEffect(() => {
    const focusFirst = () => focusableIn(box.current!)[0]?.focus();
    focusFirst();
    const frame = box.current?.closest<HTMLElement>('[role="dialog"]');
    const onFrameFocus = (event: FocusEvent) => {
      if (event.target === frame) focusFirst();
    };
    frame?.addEventListener("focus", onFrameFocus);
    return () => frame?.removeEventListener("focus", onFrameFocus);
  }, [box, page]);
}

/**
 * Whether Enter on `target` moves the form on: it does in a one-line field or a choice; buttons
 * and text areas keep their own Enter.
 */
export function entersForm(target: EventTarget): boolean {
  if (target instanceof HTMLSelectElement) return true;
  return (
    target instanceof HTMLInputElement &&
    !["button", "submit", "file", "reset"].includes(target.type)
  );
}
