// Texts of the project page: its tabs, the meetings and members tabs and the settings sections.
import type { TextTable } from "@/i18n";
import { commonProjectTexts, type CommonProjectTexts } from "../commonTexts";
import type { MeetingStatus } from "./meetingStatus";
import type { PartnerFilter } from "./partnerFilters";
import type { NotificationKey, ProjectRole } from "./projectRecord";
import type { WorkspaceTab } from "./tabs";

/** How a role is named and what it lets a member do. */
export type RoleText = { label: string; access: string; detail: string };

/** The project page's texts in one language. */
export type WorkspaceTexts = CommonProjectTexts & {
  projectsTitle: string;
  subprojectsTitle: string;
  tabs: Record<WorkspaceTab, string>;
  tabBar: string;
  loading: string;
  loadFailed: string;
  cancel: string;
  save: string;
  delete: string;
  // Meetings tab.
  searchMeetings: string;
  newMeeting: string;
  creator: string;
  meetingStatuses: Record<MeetingStatus, string>;
  noMeetings: string;
  noMatchingMeetings: string;
  meetingsFailed: string;
  untitledMeeting: string;
  meetingActions(name: string): string;
  viewDetails: string;
  viewAnonymously: string;
  copyLink: string;
  linkCopied: string;
  copyFailed: string;
  rename: string;
  moveMeeting: string;
  previousPage: string;
  nextPage: string;
  pageOf(page: number, pages: number): string;
  // Members tab.
  roles: Record<Exclude<ProjectRole, "">, RoleText>;
  role: string;
  skills: string;
  addSkill(name: string): string;
  removeSkill(skill: string): string;
  addMember: string;
  noMatchingUsers: string;
  usersFailed: string;
  removeMember(name: string): string;
  membersFailed: string;
  skillsFailed: string;
  // Settings.
  readOnly: string;
  overview: string;
  projectId: string;
  avatar: string;
  avatarHint: string;
  avatarTooLarge: string;
  category: string;
  deadline: string;
  saveSettings: string;
  saved: string;
  saveFailed: string;
  meetingContext: string;
  topic: string;
  domain: string;
  notes: string;
  contextSaved: string;
  partners: string;
  partnerFilters: Record<PartnerFilter, string>;
  searchPartners: string;
  partnerName: string;
  partnerTitle: string;
  email: string;
  phone: string;
  note: string;
  addPartner: string;
  editPartner(name: string): string;
  removePartner(name: string): string;
  noPartners: string;
  partnerNameRequired: string;
  partnersUpdated: string;
  partnerRemoved: string;
  partnersFailed: string;
  notifications: string;
  notificationLabels: Record<NotificationKey, string>;
  notificationsSaved: string;
  position: string;
  parentProject: string;
  topLevel: string;
  moveProject: string;
  movesAlong(count: number): string;
  projectMoved: string;
  moveFailed: string;
  deleteProject: string;
  deleteProjectConfirm: string;
  deleteFailed: string;
  /** The project holds a sub-project that someone else owns. */
  deleteBlockedBySubprojects: string;
};

/** The project page's texts by language. */
export const workspaceTexts: TextTable<WorkspaceTexts> = {
  en: {
    ...commonProjectTexts.en,
    projectsTitle: "Projects",
    subprojectsTitle: "Subprojects",
    tabs: {
      meetings: "Meetings",
      documents: "Documents",
      members: "Members",
      settings: "Settings",
    },
    tabBar: "Project sections",
    loading: "Loading…",
    loadFailed: "Could not load the project.",
    cancel: "Cancel",
    save: "Save",
    delete: "Delete",
    searchMeetings: "Search meetings",
    newMeeting: "New Meeting",
    creator: "Created by",
    meetingStatuses: {
      not_started: "Not started",
      waiting: "Waiting",
      in_meeting: "In meeting",
      processing: "Processing",
      done: "Completed",
      error: "Needs attention",
    },
    noMeetings: "No meetings yet.",
    noMatchingMeetings: "No meetings match the filters.",
    meetingsFailed: "Could not load the meetings.",
    untitledMeeting: "Untitled meeting",
    meetingActions: (name) => `Actions for ${name}`,
    viewDetails: "View details",
    viewAnonymously: "View anonymously",
    copyLink: "Copy link",
    linkCopied: "Link copied",
    copyFailed: "Could not copy the link",
    rename: "Rename",
    moveMeeting: "Move to project",
    previousPage: "Previous page",
    nextPage: "Next page",
    pageOf: (page, pages) => `Page ${page} of ${pages}`,
    roles: {
      owner: { label: "Owner", access: "Full access", detail: "Manage everything" },
      admin: { label: "Admin", access: "Can edit", detail: "View, add and edit" },
      member: { label: "Member", access: "View only", detail: "View content only" },
    },
    role: "Role",
    skills: "Skills",
    addSkill: (name) => `Add a skill for ${name}`,
    removeSkill: (skill) => `Remove skill ${skill}`,
    addMember: "Add member",
    noMatchingUsers: "No matching users",
    usersFailed: "Could not search users.",
    removeMember: (name) => `Remove ${name}`,
    membersFailed: "Could not update members.",
    skillsFailed: "Could not update member skills.",
    readOnly: "You can view this section, but only owner/admin can save changes.",
    overview: "Overview",
    projectId: "Project ID",
    avatar: "Avatar",
    avatarHint: "Ideal size 192 × 192 pixels, at most 200 KiB.",
    avatarTooLarge: "The image is larger than 200 KiB.",
    category: "Workspace category",
    deadline: "Deadline",
    saveSettings: "Save settings",
    saved: "Saved successfully.",
    saveFailed: "Could not save project settings.",
    meetingContext: "Default meeting context",
    topic: "Topic",
    domain: "Domain",
    notes: "Notes",
    contextSaved: "Default meeting context saved.",
    partners: "Partners",
    partnerFilters: {
      all: "All partners",
      email: "Has email",
      phone: "Has phone",
      note: "Has note",
    },
    searchPartners: "Search partners",
    partnerName: "Name",
    partnerTitle: "Title",
    email: "Email",
    phone: "Phone",
    note: "Note",
    addPartner: "Add partner",
    editPartner: (name) => `Edit ${name}`,
    removePartner: (name) => `Remove ${name}`,
    noPartners: "No partners yet.",
    partnerNameRequired: "Partner name is required.",
    partnersUpdated: "Partner list updated.",
    partnerRemoved: "Partner removed.",
    partnersFailed: "Could not update the partners.",
    notifications: "Notifications",
    notificationLabels: {
      member: "Members",
      document: "Documents",
      meeting: "Meetings",
      summary: "Summaries",
      design: "Designs",
      schedule: "Schedules",
      settings: "Project settings",
      contribution: "Contributions",
      project_delete: "Project deletion",
    },
    notificationsSaved: "Notification settings saved.",
    position: "Project position",
    parentProject: "Parent project",
    topLevel: "Top level (no parent)",
    moveProject: "Move project",
    movesAlong: (count) =>
      count === 1 ? "1 sub-project moves along." : `${count} sub-projects move along.`,
    projectMoved: "Project moved.",
    moveFailed: "Could not move the project.",
    deleteProject: "Delete project",
    deleteProjectConfirm:
      "Are you sure you want to delete this project? This action cannot be undone.",
    deleteFailed: "Could not delete the project.",
    deleteBlockedBySubprojects:
      "This project holds sub-projects that other people own. Ask them to move their projects out first.",
  },
  ja: {
    ...commonProjectTexts.ja,
    projectsTitle: "プロジェクト",
    subprojectsTitle: "サブプロジェクト",
    tabs: { meetings: "会議", documents: "ドキュメント", members: "メンバー", settings: "設定" },
    tabBar: "プロジェクトのセクション",
    loading: "読み込み中…",
    loadFailed: "プロジェクトを読み込めませんでした。",
    cancel: "キャンセル",
    save: "保存",
    delete: "削除",
    searchMeetings: "会議を検索",
    newMeeting: "新しい会議",
    creator: "作成者",
    meetingStatuses: {
      not_started: "未開始",
      waiting: "待機中",
      in_meeting: "会議中",
      processing: "処理中",
      done: "完了",
      error: "要確認",
    },
    noMeetings: "会議はまだありません。",
    noMatchingMeetings: "条件に合う会議はありません。",
    meetingsFailed: "会議を読み込めませんでした。",
    untitledMeeting: "無題の会議",
    meetingActions: (name) => `${name} の操作`,
    viewDetails: "詳細を見る",
    viewAnonymously: "匿名で見る",
    copyLink: "リンクをコピー",
    linkCopied: "リンクをコピーしました",
    copyFailed: "リンクをコピーできませんでした",
    rename: "名前を変更",
    moveMeeting: "プロジェクトへ移動",
    previousPage: "前のページ",
    nextPage: "次のページ",
    pageOf: (page, pages) => `${pages} ページ中 ${page} ページ`,
    roles: {
      owner: { label: "オーナー", access: "フルアクセス", detail: "すべてを管理" },
      admin: { label: "管理者", access: "編集可能", detail: "閲覧・追加・編集" },
      member: { label: "メンバー", access: "閲覧のみ", detail: "コンテンツの閲覧のみ" },
    },
    role: "役割",
    skills: "スキル",
    addSkill: (name) => `${name} のスキルを追加`,
    removeSkill: (skill) => `スキル ${skill} を削除`,
    addMember: "メンバーを追加",
    noMatchingUsers: "一致するユーザーはいません",
    usersFailed: "ユーザーを検索できませんでした。",
    removeMember: (name) => `${name} を削除`,
    membersFailed: "メンバーを更新できませんでした。",
    skillsFailed: "メンバーのスキルを更新できませんでした。",
    readOnly: "このセクションは閲覧できますが、変更を保存できるのはオーナー/管理者のみです。",
    overview: "概要",
    projectId: "プロジェクト ID",
    avatar: "アバター",
    avatarHint: "推奨サイズ 192 × 192 ピクセル、200 KiB まで。",
    avatarTooLarge: "画像が 200 KiB を超えています。",
    category: "ワークスペースのカテゴリー",
    deadline: "期限",
    saveSettings: "設定を保存",
    saved: "保存しました。",
    saveFailed: "プロジェクト設定を保存できませんでした。",
    meetingContext: "会議の既定のコンテキスト",
    topic: "トピック",
    domain: "分野",
    notes: "メモ",
    contextSaved: "会議の既定のコンテキストを保存しました。",
    partners: "パートナー",
    partnerFilters: {
      all: "すべてのパートナー",
      email: "メールあり",
      phone: "電話あり",
      note: "メモあり",
    },
    searchPartners: "パートナーを検索",
    partnerName: "名前",
    partnerTitle: "役職",
    email: "メール",
    phone: "電話",
    note: "メモ",
    addPartner: "パートナーを追加",
    editPartner: (name) => `${name} を編集`,
    removePartner: (name) => `${name} を削除`,
    noPartners: "パートナーはまだいません。",
    partnerNameRequired: "パートナー名は必須です。",
    partnersUpdated: "パートナー一覧を更新しました。",
    partnerRemoved: "パートナーを削除しました。",
    partnersFailed: "パートナーを更新できませんでした。",
    notifications: "通知",
    notificationLabels: {
      member: "メンバー",
      document: "ドキュメント",
      meeting: "会議",
      summary: "要約",
      design: "デザイン",
      schedule: "スケジュール",
      settings: "プロジェクト設定",
      contribution: "コントリビューション",
      project_delete: "プロジェクトの削除",
    },
    notificationsSaved: "通知設定を保存しました。",
    position: "プロジェクトの位置",
    parentProject: "親プロジェクト",
    topLevel: "最上位 (親なし)",
    moveProject: "プロジェクトを移動",
    movesAlong: (count) => `${count} 件のサブプロジェクトも移動します。`,
    projectMoved: "プロジェクトを移動しました。",
    moveFailed: "プロジェクトを移動できませんでした。",
    deleteProject: "プロジェクトを削除",
    deleteProjectConfirm: "このプロジェクトを削除してもよろしいですか?この操作は元に戻せません。",
    deleteFailed: "プロジェクトを削除できませんでした。",
    deleteBlockedBySubprojects:
      "このプロジェクトには他の人が所有するサブプロジェクトがあります。先に所有者に移動してもらってください。",
  },
  vi: {
    ...commonProjectTexts.vi,
    projectsTitle: "Dự án",
    subprojectsTitle: "Dự án con",
    tabs: {
      meetings: "Cuộc họp",
      documents: "Tài liệu",
      members: "Thành viên",
      settings: "Cài đặt",
    },
    tabBar: "Các mục của dự án",
    loading: "Đang tải…",
    loadFailed: "Không thể tải dự án.",
    cancel: "Hủy",
    save: "Lưu",
    delete: "Xóa",
    searchMeetings: "Tìm cuộc họp",
    newMeeting: "Cuộc họp mới",
    creator: "Người tạo",
    meetingStatuses: {
      not_started: "Chưa bắt đầu",
      waiting: "Đang chờ",
      in_meeting: "Đang họp",
      processing: "Đang xử lý",
      done: "Hoàn tất",
      error: "Cần chú ý",
    },
    noMeetings: "Chưa có cuộc họp nào.",
    noMatchingMeetings: "Không có cuộc họp nào khớp bộ lọc.",
    meetingsFailed: "Không thể tải các cuộc họp.",
    untitledMeeting: "Cuộc họp chưa đặt tên",
    meetingActions: (name) => `Thao tác cho ${name}`,
    viewDetails: "Xem chi tiết",
    viewAnonymously: "Xem ẩn danh",
    copyLink: "Sao chép liên kết",
    linkCopied: "Đã sao chép liên kết",
    copyFailed: "Không thể sao chép liên kết",
    rename: "Đổi tên",
    moveMeeting: "Chuyển sang dự án",
    previousPage: "Trang trước",
    nextPage: "Trang sau",
    pageOf: (page, pages) => `Trang ${page} / ${pages}`,
    roles: {
      owner: { label: "Chủ sở hữu", access: "Toàn quyền", detail: "Quản lý mọi thứ" },
      admin: { label: "Quản trị", access: "Được chỉnh sửa", detail: "Xem, thêm và chỉnh sửa" },
      member: { label: "Thành viên", access: "Chỉ xem", detail: "Chỉ xem nội dung" },
    },
    role: "Vai trò",
    skills: "Kỹ năng",
    addSkill: (name) => `Thêm kỹ năng cho ${name}`,
    removeSkill: (skill) => `Xóa kỹ năng ${skill}`,
    addMember: "Thêm thành viên",
    noMatchingUsers: "Không có người dùng phù hợp",
    usersFailed: "Không thể tìm người dùng.",
    removeMember: (name) => `Xóa ${name}`,
    membersFailed: "Không thể cập nhật thành viên.",
    skillsFailed: "Không thể cập nhật kỹ năng của thành viên.",
    readOnly: "Bạn có thể xem mục này, nhưng chỉ chủ sở hữu/quản trị mới lưu được thay đổi.",
    overview: "Tổng quan",
    projectId: "Mã dự án",
    avatar: "Ảnh đại diện",
    avatarHint: "Kích thước lý tưởng 192 × 192 điểm ảnh, tối đa 200 KiB.",
    avatarTooLarge: "Ảnh lớn hơn 200 KiB.",
    category: "Danh mục không gian làm việc",
    deadline: "Hạn chót",
    saveSettings: "Lưu cài đặt",
    saved: "Đã lưu thành công.",
    saveFailed: "Không thể lưu cài đặt dự án.",
    meetingContext: "Ngữ cảnh cuộc họp mặc định",
    topic: "Chủ đề",
    domain: "Lĩnh vực",
    notes: "Ghi chú",
    contextSaved: "Đã lưu ngữ cảnh cuộc họp mặc định.",
    partners: "Đối tác",
    partnerFilters: {
      all: "Tất cả đối tác",
      email: "Có email",
      phone: "Có điện thoại",
      note: "Có ghi chú",
    },
    searchPartners: "Tìm đối tác",
    partnerName: "Tên",
    partnerTitle: "Chức danh",
    email: "Email",
    phone: "Điện thoại",
    note: "Ghi chú",
    addPartner: "Thêm đối tác",
    editPartner: (name) => `Sửa ${name}`,
    removePartner: (name) => `Xóa ${name}`,
    noPartners: "Chưa có đối tác nào.",
    partnerNameRequired: "Tên đối tác là bắt buộc.",
    partnersUpdated: "Đã cập nhật danh sách đối tác.",
    partnerRemoved: "Đã xóa đối tác.",
    partnersFailed: "Không thể cập nhật đối tác.",
    notifications: "Thông báo",
    notificationLabels: {
      member: "Thành viên",
      document: "Tài liệu",
      meeting: "Cuộc họp",
      summary: "Tóm tắt",
      design: "Thiết kế",
      schedule: "Lịch trình",
      settings: "Cài đặt dự án",
      contribution: "Đóng góp",
      project_delete: "Xóa dự án",
    },
    notificationsSaved: "Đã lưu cài đặt thông báo.",
    position: "Vị trí dự án",
    parentProject: "Dự án cha",
    topLevel: "Cấp cao nhất (không có dự án cha)",
    moveProject: "Chuyển dự án",
    movesAlong: (count) => `${count} dự án con sẽ chuyển theo.`,
    projectMoved: "Đã chuyển dự án.",
    moveFailed: "Không thể chuyển dự án.",
    deleteProject: "Xóa dự án",
    deleteProjectConfirm: "Bạn có chắc muốn xóa dự án này không? Hành động này không thể hoàn tác.",
    deleteFailed: "Không thể xóa dự án.",
    deleteBlockedBySubprojects:
      "Dự án này có dự án con do người khác sở hữu. Hãy nhờ họ chuyển dự án của họ ra trước.",
  },
};
