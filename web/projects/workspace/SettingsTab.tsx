"use client";

// The settings tab: every section sees the values; only those with the right can save.
import { ContextSection } from "./ContextSection";
import { DeleteSection } from "./DeleteSection";
import { MoveSection } from "./MoveSection";
import { NotificationsSection } from "./NotificationsSection";
import { OverviewSection } from "./OverviewSection";
import { PartnersSection } from "./PartnersSection";
import type { SettingsProps } from "./settingsProps";

/** The project's settings. */
export function SettingsTab(props: SettingsProps) {
  return (
    <div className="flex max-w-3xl flex-col gap-4">
      <OverviewSection {...props} />
      <ContextSection {...props} />
      <PartnersSection {...props} />
      <NotificationsSection {...props} />
      {props.rights.moveProject && <MoveSection {...props} />}
      {props.rights.deleteProject && <DeleteSection {...props} />}
    </div>
  );
}
