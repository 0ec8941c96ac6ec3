"use client";

import {
  Briefcase,
  Code2,
  Folder,
  Globe,
  Megaphone,
  Palette,
  Radio,
  type LucideIcon,
} from "lucide-react";
import Link from "next/link";
import type { ProjectMember, ProjectSummary } from "@/api/projects";
import { resolveAvatarUrl } from "@/api/media";
import { localeOf, type LanguageCode } from "@/i18n/languages";
import { profileHref, projectHref, publicProfileHref } from "@/lib/routes";
import { parseBackendDate, relativeAge } from "@/lib/dates";
import { categoryGroup, normaliseStatus, type CategoryGroup } from "./projectModel";
import type { ProjectTexts } from "./texts";

const groupLook: Record<CategoryGroup, { icon: LucideIcon; tone: string }> = {
  software: {
    icon: Code2,
    tone: "bg-brand-100 text-brand-700 dark:bg-brand-900 dark:text-brand-200",
  },
  media: { icon: Megaphone, tone: "bg-rose-100 text-rose-700 dark:bg-rose-950 dark:text-rose-200" },
  web: { icon: Globe, tone: "bg-teal-100 text-teal-700 dark:bg-teal-950 dark:text-teal-200" },
  design: {
    icon: Palette,
    tone: "bg-violet-100 text-violet-700 dark:bg-violet-950 dark:text-violet-200",
  },
  business: {
    icon: Briefcase,
    tone: "bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-200",
  },
  other: { icon: Folder, tone: "bg-surface-muted text-muted" },
};

/** Properties of one project card. */
export type ProjectCardProps = {
  project: ProjectSummary;
  layout: "grid" | "list";
  viewerId: string;
  language: LanguageCode;
  texts: ProjectTexts;
};

function positive(value: unknown): number {
  return typeof value === "number" && value > 0 ? Math.floor(value) : 0;
}

function Avatar({ member }: { member: ProjectMember }) {
  const src = resolveAvatarUrl(member.avatar_url);
  const name = member.name ?? "";
  return src ? (
    <img
      src={src}
      alt={name}
      title={name}
      className="size-7 rounded-full object-cover ring-2 ring-surface"
    />
  ) : (
    <span
      title={name}
      className="flex size-7 items-center justify-center rounded-full bg-brand-100 text-caption font-semibold text-brand-700 ring-2 ring-surface dark:bg-brand-900 dark:text-brand-200"
    >
      {(name.trim()[0] ?? "?").toUpperCase()}
    </span>
  );
}

/** A project in the grid or the list; the whole card opens the project. */
export function ProjectCard({ project, layout, viewerId, language, texts }: ProjectCardProps) {
  const look = groupLook[categoryGroup(project.workspace_category)];
  const Icon = look.icon;
  const members = project.members ?? [];
  const live = project.has_active_meeting === true;
  const meetings = positive(project.meeting_count);
  const subprojects = positive(project.subproject_count);
  const updated = parseBackendDate(project.updated_at ?? project.created_at ?? null);
  const owner = members.find((m) => m.user_id === project.owner_id);
  const ownerHref =
    project.owner_id === viewerId ? profileHref() : publicProfileHref(project.owner_id);
  const shownMembers = members.slice(0, layout === "grid" ? 4 : 2);
  const linkClass =
    "relative z-10 rounded-control hover:underline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500";

  return (
    <article
      data-testid="project-card"
      className={`group relative flex gap-3 rounded-card border bg-surface p-4 shadow-sm transition hover:shadow-md ${
        live ? "border-success ring-1 ring-success/40" : "border-border"
      } ${layout === "grid" ? "flex-col" : "flex-row items-center"}`}
    >
      <div className="flex min-w-0 items-start gap-3">
        <span
          className={`flex size-10 shrink-0 items-center justify-center rounded-control ${look.tone}`}
        >
          <Icon aria-hidden="true" className="size-5" />
        </span>
        <div className="min-w-0">
          <h3 className="truncate font-semibold">
            <Link
              href={projectHref(project.id)}
              className="after:absolute after:inset-0 after:rounded-card focus-visible:outline-none group-focus-within:underline"
            >
              {project.name}
            </Link>
          </h3>
          <p className="flex flex-wrap items-center gap-x-2 text-caption text-muted">
            <span className="rounded-full bg-surface-muted px-2 py-0.5 font-medium text-text">
              {texts.statuses[normaliseStatus(project.status)]}
            </span>
            {project.parent_project_id && <span>{texts.subproject}</span>}
            {live && (
              <span className="inline-flex items-center gap-1 font-semibold text-success">
                <Radio aria-hidden="true" className="size-3.5 animate-pulse" />
                {texts.inMeeting}
              </span>
            )}
          </p>
        </div>
      </div>
      {layout === "grid" && project.description && (
        <p className="line-clamp-2 text-muted">{project.description}</p>
      )}
      <div
        className={`flex flex-wrap items-center gap-x-3 gap-y-1 text-caption text-muted ${layout === "list" ? "ml-auto" : ""}`}
      >
        {shownMembers.length > 0 && (
          <Link
            href={projectHref(project.id, { tab: "members" })}
            className={`${linkClass} flex -space-x-2`}
          >
            {shownMembers.map((member) => (
              <Avatar key={member.user_id} member={member} />
            ))}
          </Link>
        )}
        <span>{texts.members(members.length)}</span>
        {meetings > 0 && <span>{texts.meetings(meetings)}</span>}
        {subprojects > 0 && (
          <Link href={projectHref(project.id, { tab: "subprojects" })} className={linkClass}>
            {texts.subprojects(subprojects)}
          </Link>
        )}
        {owner?.name && (
          <Link href={ownerHref} className={linkClass}>
            {texts.owner}: {owner.name}
          </Link>
        )}
        {updated && (
          <span>{texts.updated(relativeAge(updated, new Date(), localeOf(language)))}</span>
        )}
      </div>
    </article>
  );
}
