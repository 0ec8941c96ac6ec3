"use client";

// One modal's place among the open ones: it is shown and hears Escape only while it is the top
// layer, Tab stays inside its panel, and the focus goes back where it was when it closes.
import { useEffect, useRef, useState, useSyncExternalStore, type RefObject } from "react";
import { focusableIn, wrappedFocusTarget } from "./focusTrap";
import { closeModalLayer, openModalLayer, subscribeModalLayers, topModalLayer } from "./modalStack";

/** Takes a layer while `open`; returns whether this modal is the top one (the one to show). */
export function useModalLayer(
  open: boolean,
  panel: RefObject<HTMLElement | null>,
  onEscape: () => void,
): boolean {
  const [layer, setLayer] = useState<number | null>(null);
  useEffect(() => {
    if (!open) return;
    const focusedBefore = document.activeElement;
    const id = openModalLayer();
    setLayer(id);
    return () => {
      closeModalLayer(id);
      setLayer(null);
      if (focusedBefore instanceof HTMLElement && focusedBefore.isConnected) focusedBefore.focus();
    };
  }, [open]);

  const top = useSyncExternalStore(subscribeModalLayers, topModalLayer, () => null);
  const isTop = open && layer !== null && top === layer;

  const latestEscape = useRef(onEscape);
  latestEscape.current = onEscape;
  useEffect(() => {
    if (!isTop) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        latestEscape.current();
        return;
      }
      const frame = panel.current;
      if (event.key !== "Tab" || frame === null) return;
      const controls = focusableIn(frame);
      const target =
        controls.length === 0
          ? frame
          : wrappedFocusTarget(controls, document.activeElement, event.shiftKey);
      if (target === null) return;
      event.preventDefault();
      target.focus();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [isTop, panel]);

  return isTop;
}
