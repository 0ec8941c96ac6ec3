"use client";

// The separate title bar of the desktop window, shown when the page is drawn without the full
// shell or the meeting workspace covers it. It is the window's drag region.
import { UpdateButton } from "@/updates/UpdateButton";
import { useTexts } from "@/i18n/LanguageProvider";
import { shellTexts } from "../texts";
import { Brand } from "./Brand";
import { WindowButtons } from "./WindowButtons";

/** Props of `DesktopTitleBar`. */
export type DesktopTitleBarProps = {
  /** The desktop's operating system, once known. */
  os: string | null;
  /** Whether the compact update button is shown (not on meeting pages or over the workspace). */
  showUpdateButton: boolean;
  /** Whether a meeting is running, for the update button. */
  inMeeting: boolean;
};

/** A 50-pixel bar fixed at the top with the brand, the update button and the window buttons. */
export function DesktopTitleBar({ os, showUpdateButton, inMeeting }: DesktopTitleBarProps) {
  const texts = useTexts(shellTexts);
  // macOS draws its window buttons at the left of the bar: the brand keeps clear of them.
  const inset = os === "darwin" ? "pl-20" : "pl-4";
  return (
    <div
      data-desktop-titlebar-bar
      className={`desktop-drag fixed inset-x-0 top-0 z-[60] flex h-titlebar items-center justify-between gap-3 border-b border-border bg-surface pr-2 ${inset}`}
    >
      <Brand name={texts.productName} />
      <div className="flex items-center gap-2">
        {showUpdateButton ? <UpdateButton inMeeting={inMeeting} compact /> : null}
        <WindowButtons os={os} />
      </div>
    </div>
  );
}
