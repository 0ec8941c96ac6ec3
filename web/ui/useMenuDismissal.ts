// Closes an open menu when the user presses outside it or presses Escape.
import { useEffect, useRef, type RefObject } from "react";

/** While `open`, a press outside the returned element's ref or Escape calls `close`. */
export function useMenuDismissal(
  open: boolean,
  close: () => void,
): RefObject<HTMLDivElement | null> {
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) close();
    };
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key === "Escape") close();
    };
    document.addEventListener("mousedown", closeOutside);
    document.addEventListener("keydown", closeOnEscape);
    return () => {
      document.removeEventListener("mousedown", closeOutside);
      document.removeEventListener("keydown", closeOnEscape);
    };
  }, [open, close]);
  return root;
}
