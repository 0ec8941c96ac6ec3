"use client";

// The project page: loads the project, declares its header and navigation, and shows the tab
// the address names.
import { useRouter, useSearchParams } from "next/navigation";
import { useEffect, useMemo } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { projectHref } from "@/lib/routes";
import type { NavIconName, NavItem } from "@/shell/page/navigation";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { DocumentsTab } from "./documents/DocumentsTab";
import { MeetingsTab } from "./MeetingsTab";
import type { RenderMeetingChange, RenderNewMeeting } from "./meetingSlots";
import { MembersTab } from "./MembersTab";
import { isSubproject } from "./projectRecord";
import { workspaceRights } from "./rights";
import { SettingsTab } from "./SettingsTab";
import { TabBar } from "./TabBar";
import { chooseTab, workspaceTabs, type WorkspaceTab } from "./tabs";
import { workspaceTexts } from "./texts";
import { useProjectRecord } from "./useProjectRecord";

const tabIcons: Record<WorkspaceTab, NavIconName> = {
  meetings: "list",
  documents: "documents",
  members: "users",
  settings: "settings",
};

/** One project's workspace, by the "id" and "tab" of the address; `renderNewMeeting` draws the
 * meetings tab's creation form and `renderMeetingChange` its rows' rename, move and delete. */
export function WorkspaceView({
  renderNewMeeting,
  renderMeetingChange,
}: {
  renderNewMeeting?: RenderNewMeeting;
  renderMeetingChange?: RenderMeetingChange;
}) {
  const params = useSearchParams();
  const router = useRouter();
  const projectId = params.get("id") ?? "";
  const tabParam = params.get("tab");
  const { user } = useAuth({ requireAuth: true });
  const texts = useTexts(workspaceTexts);
  const project = useProjectRecord(projectId, user !== null);
  const record = project.record;
  const subproject = record !== null && isSubproject(record);
  const choice = chooseTab(tabParam, subproject);

  useEffect(() => {
    if (projectId !== "" && record !== null && choice.rewrite) {
      router.replace(projectHref(projectId, { tab: choice.tab }));
    }
  }, [projectId, record, choice.rewrite, choice.tab, router]);

  const navItems = useMemo<NavItem[]>(
    () =>
      projectId === ""
        ? []
        : workspaceTabs.map((tab) => ({
            label: texts.tabs[tab],
            href: projectHref(projectId, { tab }),
            icon: tabIcons[tab],
          })),
    [projectId, texts],
  );
  useShellConfig({
    title: subproject ? texts.subprojectsTitle : texts.projectsTitle,
    subtitle: record?.name ?? "",
    backHref:
      subproject && record?.parentAccessible
        ? projectHref(record.parentId, { tab: "subprojects" })
        : "/dashboard",
    navItems,
  });

  if (projectId === "" || user === null) return null;
  if (record === null) {
    return project.failed ? (
      <p
        role="alert"
        className="m-6 rounded-card border border-danger/40 bg-danger/10 p-4 text-danger"
      >
        {texts.loadFailed}
      </p>
    ) : (
      <p className="m-6 text-muted">{texts.loading}</p>
    );
  }

  const rights = workspaceRights(record);
  return (
    <div className="flex min-h-full flex-col gap-4 p-4 lg:p-6">
      <h1 className="font-display text-title font-semibold">{record.name}</h1>
      <TabBar projectId={projectId} tabs={workspaceTabs} active={choice.tab} texts={texts} />
      {choice.tab === "meetings" && (
        <MeetingsTab
          projectId={projectId}
          projectName={record.name}
          meetingContext={record.meetingContext}
          members={record.members}
          viewerId={user.id}
          canEdit={rights.editContent}
          texts={texts}
          renderNewMeeting={renderNewMeeting}
          renderMeetingChange={renderMeetingChange}
        />
      )}
      {choice.tab === "documents" && (
        <DocumentsTab projectId={projectId} canEdit={rights.editContent} />
      )}
      {choice.tab === "members" && (
        <MembersTab project={project} canManage={rights.manageMembers} texts={texts} />
      )}
      {choice.tab === "settings" && <SettingsTab project={project} rights={rights} texts={texts} />}
    </div>
  );
}
