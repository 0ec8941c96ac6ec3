"use client";

// Minimise, maximise and close for frameless windows on systems whose window buttons the page
// draws itself (macOS draws its own beside the inset title bar).
import { Copy, Minus, Square, X } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { loadDesktopRuntime, runWindowOperation } from "@/lib/desktop-runtime";
import { useTexts } from "@/i18n/LanguageProvider";
import { shellTexts } from "../texts";

// Each button names its own hover colours: two hover backgrounds on one element would leave the
// winner to the style sheet's order, not to the class list.
const buttonClass =
  "no-drag flex h-8 w-10 items-center justify-center rounded-control text-muted focus-visible:outline-2 focus-visible:outline-brand-500";
const plainHover = "hover:bg-surface-muted hover:text-text";
const dangerHover = "hover:bg-danger hover:text-white";

/** The three window buttons, for every desktop system but macOS. */
export function WindowButtons({ os }: { os: string | null }) {
  const texts = useTexts(shellTexts);
  const [maximised, setMaximised] = useState(false);

  const refresh = useCallback(() => {
    void loadDesktopRuntime().then(async (runtime) => {
      if (!runtime) return;
      try {
        setMaximised(await runtime.Window.IsMaximised());
      } catch (error) {
        console.error(error);
      }
    });
  }, []);

  useEffect(() => {
    refresh();
    window.addEventListener("resize", refresh);
    return () => window.removeEventListener("resize", refresh);
  }, [refresh]);

  if (os === "darwin") return null;
  return (
    <div className="no-drag flex items-center gap-0.5" data-window-buttons>
      <button
        type="button"
        aria-label={texts.minimise}
        title={texts.minimise}
        className={`${buttonClass} ${plainHover}`}
        onClick={() => void runWindowOperation("Minimise")}
      >
        <Minus size={16} aria-hidden />
      </button>
      <button
        type="button"
        aria-label={maximised ? texts.restore : texts.maximise}
        title={maximised ? texts.restore : texts.maximise}
        className={`${buttonClass} ${plainHover}`}
        onClick={() => void runWindowOperation("ToggleMaximise").then(refresh)}
      >
        {maximised ? <Copy size={14} aria-hidden /> : <Square size={14} aria-hidden />}
      </button>
      <button
        type="button"
        aria-label={texts.closeWindow}
        title={texts.closeWindow}
        className={`${buttonClass} ${dangerHover}`}
        onClick={() => void runWindowOperation("Close")}
      >
        <X size={16} aria-hidden />
      </button>
    </div>
  );
}
