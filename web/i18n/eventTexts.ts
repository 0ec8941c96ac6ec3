// The title and body of an event (a notification, an entry of the activity history), composed
// from its type and data in the user's language. The bell and the history page both read them.
import type { LanguageCode } from "./languages";

/** A member named in an event's data. */
export type EventMember = {
  name?: string | null;
  role?: string | null;
  old_role?: string | null;
  new_role?: string | null;
  old_skill_tags?: unknown;
  new_skill_tags?: unknown;
};

/** Values inserted into an event's texts. */
export type EventData = {
  project_name?: string | null;
  members?: EventMember[] | null;
  document_name?: string | null;
  old_description?: string | null;
  new_description?: string | null;
  recording_name?: string | null;
  resumed?: boolean | null;
  summary_title?: string | null;
  design_title?: string | null;
  schedule_title?: string | null;
  issue_number?: number | string | null;
  issue_title?: string | null;
  task_title?: string | null;
  contribution_title?: string | null;
  comment_body?: string | null;
  [field: string]: unknown;
};

/** The fields of an event record that choose and fill its texts. */
export type EventRecord = {
  type: string;
  key?: string | null;
  title?: string | null;
  body?: string | null;
  project_name?: string | null;
  data?: EventData | null;
};

/** An event's texts. */
export type EventText = { title: string; body: string };

/** Values of a notification with the language's defaults filled in. */
type Values = {
  project: string;
  members: string;
  firstRole: string;
  document: string;
  oldDescription: string;
  newDescription: string;
  meeting: string;
  resumed: boolean;
  summary: string;
  design: string;
  schedule: string;
  issueNumber: string;
  issueTitle: string;
  newTask: string;
  task: string;
  contribution: string;
  comment: string;
  memberChange: string;
};

type Compose = (v: Values) => EventText;

type Language = {
  defaults: {
    project: string;
    members: string;
    document: string;
    empty: string;
    meeting: string;
    summary: string;
    design: string;
    schedule: string;
    newTask: string;
    thisTask: string;
    contribution: string;
    item: string;
  };
  roles: Record<"owner" | "admin" | "member", string>;
  quote(text: string): string;
  roleChanged(name: string, from: string, to: string): string;
  tagsChanged(name: string, from: string, to: string): string;
  memberInfoChanged(project: string): string;
  types: Record<string, Compose>;
};

const en: Language = {
  defaults: {
    project: "this project",
    members: "unknown",
    document: "document",
    empty: "empty",
    meeting: "meeting",
    summary: "summary",
    design: "design",
    schedule: "schedule",
    newTask: "a new task",
    thisTask: "this task",
    contribution: "contribution",
    item: "item",
  },
  roles: { owner: "Owner", admin: "Admin", member: "Member" },
  quote: (text) => `"${text}"`,
  roleChanged: (name, from, to) => `${name} role changed from ${from} to ${to}.`,
  tagsChanged: (name, from, to) => `${name} skill tags changed from ${from} to ${to}.`,
  memberInfoChanged: (p) => `Project member information changed in ${p}.`,
  types: {
    project_created: (v) => ({ title: "New project", body: `Project ${v.project} was created.` }),
    project_deleted: (v) => ({
      title: "Project deleted",
      body: `Project ${v.project} was deleted.`,
    }),
    project_member_added_self: (v) => ({
      title: "You were added to a project",
      body: `You were added to project ${v.project}.`,
    }),
    project_member_added_team: (v) => ({
      title: "New project member",
      body: `${v.members} was added to project ${v.project}.`,
    }),
    project_member_added: (v) => ({
      title: "Member added",
      body: `${v.members} was added to project ${v.project}${v.firstRole ? ` as ${v.firstRole}` : ""}.`,
    }),
    project_member_removed: (v) => ({
      title: "Member removed",
      body: `${v.members} was removed from project ${v.project}.`,
    }),
    project_member_updated: (v) => ({ title: "Member updated", body: v.memberChange }),
    project_settings_updated: (v) => ({
      title: "Project settings changed",
      body: `Project settings for ${v.project} were updated.`,
    }),
    project_notification_settings_updated: (v) => ({
      title: "Notification settings changed",
      body: `Notification settings for ${v.project} were updated.`,
    }),
    project_document_uploaded: (v) => ({
      title: "New document",
      body: `Document ${v.document} was uploaded to project ${v.project}.`,
    }),
    project_document_description_updated: (v) => ({
      title: "Document description changed",
      body: `Document ${v.document} description changed from ${v.oldDescription} to ${v.newDescription}.`,
    }),
    project_document_deleted: (v) => ({
      title: "Document deleted",
      body: `Document ${v.document} was deleted from project ${v.project}.`,
    }),
    project_meeting_started: (v) => ({
      title: v.resumed ? "Meeting resumed" : "Meeting started",
      body: `Meeting ${v.meeting} ${v.resumed ? "resumed" : "started"} in project ${v.project}.`,
    }),
    project_meeting_reminder: (v) => ({
      title: "Meeting starting soon",
      body: `Meeting ${v.meeting} in project ${v.project} is starting soon.`,
    }),
    recording_deleted: (v) => ({
      title: "Meeting deleted",
      body: `Meeting ${v.meeting} was deleted from project ${v.project}.`,
    }),
    recording_restored: (v) => ({
      title: "Meeting restored",
      body: `Meeting ${v.meeting} was restored in project ${v.project}.`,
    }),
    project_summary_created: (v) => ({
      title: "New summary",
      body: `Summary ${v.summary} was created in project ${v.project}.`,
    }),
    project_design_created: (v) => ({
      title: "New design",
      body: `Design ${v.design} was created in Studio for project ${v.project}.`,
    }),
    project_schedule_created: (v) => ({
      title: "New schedule",
      body: `Schedule ${v.schedule} was created in project ${v.project}.`,
    }),
    project_issue_assigned: (v) => ({ title: "Issue assignment", body: enIssue(v) }),
    project_issue_mention: (v) => ({ title: "You were mentioned in an issue", body: enIssue(v) }),
    project_issue_commented: (v) => ({ title: "New issue reply", body: enIssue(v) }),
    project_schedule_assigned: (v) => ({
      title: "New task assignment",
      body: `You were assigned to work on or manage task ${v.newTask} in project ${v.project}.`,
    }),
    project_schedule_handoff: (v) => ({
      title: "Task handoff",
      body: `The status or current receivers of task ${v.task} changed in project ${v.project}.`,
    }),
    project_schedule_mention: (v) => ({
      title: "You were mentioned in a task",
      body: `You were mentioned in a comment on task ${v.task} in project ${v.project}.`,
    }),
    project_contribution_created: (v) => ({
      title: "New contribution",
      body: `Contribution ${v.contribution} was created in project ${v.project}.`,
    }),
    project_contribution_commented: (v) => ({
      title: "New comment",
      body: `Contribution ${v.contribution} has a new comment${v.comment ? `: "${v.comment}"` : ""}.`,
    }),
    project_contribution_approved: (v) => ({
      title: "Contribution approved",
      body: `Contribution ${v.contribution} was approved.`,
    }),
    project_contribution_rejected: (v) => ({
      title: "Contribution rejected",
      body: `Contribution ${v.contribution} was rejected.`,
    }),
    project_contribution_closed: (v) => ({
      title: "Contribution closed",
      body: `Contribution ${v.contribution} was closed.`,
    }),
    project_contribution_open: (v) => ({
      title: "Contribution reopened",
      body: `Contribution ${v.contribution} was reopened.`,
    }),
  },
};

function enIssue(v: Values): string {
  return `Issue #${v.issueNumber} ${v.issueTitle} in project ${v.project}.`;
}

function jaIssue(v: Values): string {
  return `プロジェクト「${v.project}」の課題 #${v.issueNumber} ${v.issueTitle}。`;
}

function viIssue(v: Values): string {
  return `Vấn đề #${v.issueNumber} ${v.issueTitle} trong dự án ${v.project}.`;
}

const ja: Language = {
  defaults: {
    project: "このプロジェクト",
    members: "不明",
    document: "ドキュメント",
    empty: "空",
    meeting: "会議",
    summary: "要約",
    design: "デザイン",
    schedule: "スケジュール",
    newTask: "新しいタスク",
    thisTask: "このタスク",
    contribution: "コントリビューション",
    item: "項目",
  },
  roles: { owner: "オーナー", admin: "管理者", member: "メンバー" },
  quote: (text) => `「${text}」`,
  roleChanged: (name, from, to) => `${name} の役割が ${from} から ${to} に変更されました。`,
  tagsChanged: (name, from, to) => `${name} のスキルタグが ${from} から ${to} に変更されました。`,
  memberInfoChanged: (p) => `${p} のメンバー情報が変更されました。`,
  types: {
    project_created: (v) => ({
      title: "新しいプロジェクト",
      body: `プロジェクト「${v.project}」が作成されました。`,
    }),
    project_deleted: (v) => ({
      title: "プロジェクト削除",
      body: `プロジェクト「${v.project}」が削除されました。`,
    }),
    project_member_added_self: (v) => ({
      title: "プロジェクトに追加されました",
      body: `プロジェクト「${v.project}」に追加されました。`,
    }),
    project_member_added_team: (v) => ({
      title: "新しいプロジェクトメンバー",
      body: `${v.members} がプロジェクト「${v.project}」に追加されました。`,
    }),
    project_member_added: (v) => ({
      title: "メンバー追加",
      body: `${v.members} が${v.firstRole ? ` ${v.firstRole} として` : ""}プロジェクト「${v.project}」に追加されました。`,
    }),
    project_member_removed: (v) => ({
      title: "メンバー削除",
      body: `${v.members} がプロジェクト「${v.project}」から削除されました。`,
    }),
    project_member_updated: (v) => ({ title: "メンバー更新", body: v.memberChange }),
    project_settings_updated: (v) => ({
      title: "プロジェクト設定の変更",
      body: `${v.project} のプロジェクト設定が更新されました。`,
    }),
    project_notification_settings_updated: (v) => ({
      title: "通知設定の変更",
      body: `${v.project} の通知設定が更新されました。`,
    }),
    project_document_uploaded: (v) => ({
      title: "新しいドキュメント",
      body: `ドキュメント「${v.document}」がプロジェクト「${v.project}」にアップロードされました。`,
    }),
    project_document_description_updated: (v) => ({
      title: "ドキュメントの説明の変更",
      body: `ドキュメント「${v.document}」の説明が ${v.oldDescription} から ${v.newDescription} に変更されました。`,
    }),
    project_document_deleted: (v) => ({
      title: "ドキュメント削除",
      body: `ドキュメント「${v.document}」がプロジェクト「${v.project}」から削除されました。`,
    }),
    project_meeting_started: (v) => ({
      title: v.resumed ? "会議再開" : "会議開始",
      body: `プロジェクト「${v.project}」で会議「${v.meeting}」が${v.resumed ? "再開" : "開始"}されました。`,
    }),
    project_meeting_reminder: (v) => ({
      title: "まもなく会議が始まります",
      body: `プロジェクト「${v.project}」の会議「${v.meeting}」がまもなく始まります。`,
    }),
    recording_deleted: (v) => ({
      title: "会議削除",
      body: `会議「${v.meeting}」がプロジェクト「${v.project}」から削除されました。`,
    }),
    recording_restored: (v) => ({
      title: "会議復元",
      body: `会議「${v.meeting}」がプロジェクト「${v.project}」に復元されました。`,
    }),
    project_summary_created: (v) => ({
      title: "新しい要約",
      body: `プロジェクト「${v.project}」で要約「${v.summary}」が作成されました。`,
    }),
    project_design_created: (v) => ({
      title: "新しいデザイン",
      body: `プロジェクト「${v.project}」の Studio でデザイン「${v.design}」が作成されました。`,
    }),
    project_schedule_created: (v) => ({
      title: "新しいスケジュール",
      body: `プロジェクト「${v.project}」でスケジュール「${v.schedule}」が作成されました。`,
    }),
    project_issue_assigned: (v) => ({ title: "課題の割り当て", body: jaIssue(v) }),
    project_issue_mention: (v) => ({ title: "課題でメンションされました", body: jaIssue(v) }),
    project_issue_commented: (v) => ({ title: "課題への新しい返信", body: jaIssue(v) }),
    project_schedule_assigned: (v) => ({
      title: "新しいタスクの割り当て",
      body: `プロジェクト「${v.project}」のタスク「${v.newTask}」の担当または管理に割り当てられました。`,
    }),
    project_schedule_handoff: (v) => ({
      title: "タスクの引き継ぎ",
      body: `プロジェクト「${v.project}」のタスク「${v.task}」のステータスまたは現在の受け手が変わりました。`,
    }),
    project_schedule_mention: (v) => ({
      title: "タスクでメンションされました",
      body: `プロジェクト「${v.project}」のタスク「${v.task}」のコメントでメンションされました。`,
    }),
    project_contribution_created: (v) => ({
      title: "新しいコントリビューション",
      body: `プロジェクト「${v.project}」でコントリビューション「${v.contribution}」が作成されました。`,
    }),
    project_contribution_commented: (v) => ({
      title: "新しいコメント",
      body: `コントリビューション「${v.contribution}」に新しいコメントがあります${v.comment ? `:「${v.comment}」` : ""}。`,
    }),
    project_contribution_approved: (v) => ({
      title: "コントリビューション承認",
      body: `コントリビューション「${v.contribution}」が承認されました。`,
    }),
    project_contribution_rejected: (v) => ({
      title: "コントリビューション却下",
      body: `コントリビューション「${v.contribution}」が却下されました。`,
    }),
    project_contribution_closed: (v) => ({
      title: "コントリビューション終了",
      body: `コントリビューション「${v.contribution}」が終了されました。`,
    }),
    project_contribution_open: (v) => ({
      title: "コントリビューション再開",
      body: `コントリビューション「${v.contribution}」が再開されました。`,
    }),
  },
};

const vi: Language = {
  defaults: {
    project: "dự án này",
    members: "không rõ",
    document: "tài liệu",
    empty: "trống",
    meeting: "cuộc họp",
    summary: "bản tóm tắt",
    design: "thiết kế",
    schedule: "lịch trình",
    newTask: "một công việc mới",
    thisTask: "công việc này",
    contribution: "đóng góp",
    item: "mục",
  },
  roles: { owner: "Chủ sở hữu", admin: "Quản trị", member: "Thành viên" },
  quote: (text) => `"${text}"`,
  roleChanged: (name, from, to) => `Vai trò của ${name} đã đổi từ ${from} thành ${to}.`,
  tagsChanged: (name, from, to) => `Thẻ kỹ năng của ${name} đã đổi từ ${from} thành ${to}.`,
  memberInfoChanged: (p) => `Thông tin thành viên dự án đã thay đổi trong ${p}.`,
  types: {
    project_created: (v) => ({ title: "Dự án mới", body: `Dự án ${v.project} đã được tạo.` }),
    project_deleted: (v) => ({ title: "Dự án đã bị xóa", body: `Dự án ${v.project} đã bị xóa.` }),
    project_member_added_self: (v) => ({
      title: "Bạn đã được thêm vào dự án",
      body: `Bạn đã được thêm vào dự án ${v.project}.`,
    }),
    project_member_added_team: (v) => ({
      title: "Thành viên dự án mới",
      body: `${v.members} đã được thêm vào dự án ${v.project}.`,
    }),
    project_member_added: (v) => ({
      title: "Đã thêm thành viên",
      body: `${v.members} đã được thêm vào dự án ${v.project}${v.firstRole ? ` với vai trò ${v.firstRole}` : ""}.`,
    }),
    project_member_removed: (v) => ({
      title: "Đã xóa thành viên",
      body: `${v.members} đã bị xóa khỏi dự án ${v.project}.`,
    }),
    project_member_updated: (v) => ({ title: "Đã cập nhật thành viên", body: v.memberChange }),
    project_settings_updated: (v) => ({
      title: "Cài đặt dự án đã thay đổi",
      body: `Cài đặt của dự án ${v.project} đã được cập nhật.`,
    }),
    project_notification_settings_updated: (v) => ({
      title: "Cài đặt thông báo đã thay đổi",
      body: `Cài đặt thông báo của ${v.project} đã được cập nhật.`,
    }),
    project_document_uploaded: (v) => ({
      title: "Tài liệu mới",
      body: `Tài liệu ${v.document} đã được tải lên dự án ${v.project}.`,
    }),
    project_document_description_updated: (v) => ({
      title: "Mô tả tài liệu đã thay đổi",
      body: `Mô tả của tài liệu ${v.document} đã đổi từ ${v.oldDescription} thành ${v.newDescription}.`,
    }),
    project_document_deleted: (v) => ({
      title: "Đã xóa tài liệu",
      body: `Tài liệu ${v.document} đã bị xóa khỏi dự án ${v.project}.`,
    }),
    project_meeting_started: (v) => ({
      title: v.resumed ? "Cuộc họp đã tiếp tục" : "Cuộc họp đã bắt đầu",
      body: `Cuộc họp ${v.meeting} đã ${v.resumed ? "tiếp tục" : "bắt đầu"} trong dự án ${v.project}.`,
    }),
    project_meeting_reminder: (v) => ({
      title: "Cuộc họp sắp bắt đầu",
      body: `Cuộc họp ${v.meeting} trong dự án ${v.project} sắp bắt đầu.`,
    }),
    recording_deleted: (v) => ({
      title: "Đã xóa cuộc họp",
      body: `Cuộc họp ${v.meeting} đã bị xóa khỏi dự án ${v.project}.`,
    }),
    recording_restored: (v) => ({
      title: "Đã khôi phục cuộc họp",
      body: `Cuộc họp ${v.meeting} đã được khôi phục trong dự án ${v.project}.`,
    }),
    project_summary_created: (v) => ({
      title: "Bản tóm tắt mới",
      body: `Bản tóm tắt ${v.summary} đã được tạo trong dự án ${v.project}.`,
    }),
    project_design_created: (v) => ({
      title: "Thiết kế mới",
      body: `Thiết kế ${v.design} đã được tạo trong Studio cho dự án ${v.project}.`,
    }),
    project_schedule_created: (v) => ({
      title: "Lịch trình mới",
      body: `Lịch trình ${v.schedule} đã được tạo trong dự án ${v.project}.`,
    }),
    project_issue_assigned: (v) => ({ title: "Giao vấn đề", body: viIssue(v) }),
    project_issue_mention: (v) => ({
      title: "Bạn được nhắc đến trong một vấn đề",
      body: viIssue(v),
    }),
    project_issue_commented: (v) => ({ title: "Phản hồi mới cho vấn đề", body: viIssue(v) }),
    project_schedule_assigned: (v) => ({
      title: "Công việc mới được giao",
      body: `Bạn được giao thực hiện hoặc quản lý công việc ${v.newTask} trong dự án ${v.project}.`,
    }),
    project_schedule_handoff: (v) => ({
      title: "Bàn giao công việc",
      body: `Trạng thái hoặc người nhận hiện tại của công việc ${v.task} đã thay đổi trong dự án ${v.project}.`,
    }),
    project_schedule_mention: (v) => ({
      title: "Bạn được nhắc đến trong một công việc",
      body: `Bạn được nhắc đến trong một bình luận của công việc ${v.task} trong dự án ${v.project}.`,
    }),
    project_contribution_created: (v) => ({
      title: "Đóng góp mới",
      body: `Đóng góp ${v.contribution} đã được tạo trong dự án ${v.project}.`,
    }),
    project_contribution_commented: (v) => ({
      title: "Bình luận mới",
      body: `Đóng góp ${v.contribution} có bình luận mới${v.comment ? `: "${v.comment}"` : ""}.`,
    }),
    project_contribution_approved: (v) => ({
      title: "Đóng góp đã được duyệt",
      body: `Đóng góp ${v.contribution} đã được duyệt.`,
    }),
    project_contribution_rejected: (v) => ({
      title: "Đóng góp bị từ chối",
      body: `Đóng góp ${v.contribution} đã bị từ chối.`,
    }),
    project_contribution_closed: (v) => ({
      title: "Đóng góp đã đóng",
      body: `Đóng góp ${v.contribution} đã được đóng.`,
    }),
    project_contribution_open: (v) => ({
      title: "Đóng góp được mở lại",
      body: `Đóng góp ${v.contribution} đã được mở lại.`,
    }),
  },
};

const languages: Record<LanguageCode, Language> = { en, ja, vi };

function text(value: unknown): string {
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return typeof value === "string" ? value.trim() : "";
}

function tags(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.map(text).filter((tag) => tag !== "");
}

function roleLabel(language: Language, role: string): string {
  const known = role.toLowerCase();
  return known === "owner" || known === "admin" || known === "member"
    ? language.roles[known]
    : role;
}

function memberChange(language: Language, member: EventMember | undefined, project: string) {
  if (!member) return language.memberInfoChanged(project);
  const name = text(member.name) || language.defaults.members;
  const sentences: string[] = [];
  const oldRole = text(member.old_role) || "member";
  const newRole = text(member.new_role) || "member";
  if (oldRole !== newRole) {
    sentences.push(
      language.roleChanged(name, roleLabel(language, oldRole), roleLabel(language, newRole)),
    );
  }
  const oldTags = tags(member.old_skill_tags);
  const newTags = tags(member.new_skill_tags);
  if (oldTags.join("\n") !== newTags.join("\n")) {
    const shown = (list: string[]) => (list.length ? list.join(", ") : language.defaults.empty);
    sentences.push(language.tagsChanged(name, shown(oldTags), shown(newTags)));
  }
  return sentences.length ? sentences.join(" ") : language.memberInfoChanged(project);
}

function valuesOf(notification: EventRecord, language: Language): Values {
  const data = notification.data ?? {};
  const d = language.defaults;
  const members = Array.isArray(data.members) ? data.members : [];
  const names = members.map((member) => text(member?.name)).filter((name) => name !== "");
  const project = text(data.project_name) || text(notification.project_name) || d.project;
  const firstRole = text(members[0]?.role);
  return {
    project,
    members: names.length ? names.join(", ") : d.members,
    firstRole: firstRole ? roleLabel(language, firstRole) : "",
    document: text(data.document_name) || d.document,
    oldDescription: language.quote(text(data.old_description) || d.empty),
    newDescription: language.quote(text(data.new_description) || d.empty),
    meeting: text(data.recording_name) || d.meeting,
    resumed: data.resumed === true,
    summary: text(data.summary_title) || d.summary,
    design: text(data.design_title) || d.design,
    schedule: text(data.schedule_title) || d.schedule,
    issueNumber: text(data.issue_number),
    issueTitle: text(data.issue_title),
    newTask: text(data.task_title) || d.newTask,
    task: text(data.task_title) || d.thisTask,
    contribution: text(data.contribution_title) || d.contribution,
    comment: text(data.comment_body),
    memberChange: memberChange(language, members[0], project),
  };
}

/** The type that chooses the texts: `key` when present, else `type`. */
export function eventTextType(notification: EventRecord): string {
  return text(notification.key) || text(notification.type);
}

/** The title and body of an event in a language. */
export function eventText(notification: EventRecord, languageCode: LanguageCode): EventText {
  const language = languages[languageCode];
  const type = eventTextType(notification);
  if (Object.hasOwn(language.types, type)) {
    return language.types[type]!(valuesOf(notification, language));
  }
  return {
    title: text(notification.title) || text(notification.type) || language.defaults.item,
    body: text(notification.body),
  };
}

/** Every type with texts of its own (the same in each language). */
export const knownEventTypes: Readonly<Record<LanguageCode, string[]>> = {
  en: Object.keys(en.types),
  ja: Object.keys(ja.types),
  vi: Object.keys(vi.types),
};
