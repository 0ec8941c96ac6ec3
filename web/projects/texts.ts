// Texts of the project dashboard, the project list and the creation dialog.
import type { TextTable } from "@/i18n";
import { commonProjectTexts, type CommonProjectTexts } from "./commonTexts";
import type { ProjectSort, SidebarFilter } from "./projectFilters";
import type { ProjectCategory, ProjectStatus } from "./projectModel";

/** The project pages' texts in one language. */
export type ProjectTexts = CommonProjectTexts & {
  dashboardTitle: string;
  listTitle: string;
  statuses: Record<ProjectStatus, string>;
  categories: Record<ProjectCategory, string>;
  sorts: Record<ProjectSort, string>;
  sidebar: Record<SidebarFilter, string>;
  byStatus: string;
  loadFailed: string;
  loading: string;
  noProjects: string;
  search: string;
  category: string;
  sort: string;
  planningCount(count: number): string;
  inMeetingCount(count: number): string;
  grid: string;
  list: string;
  viewMode: string;
  projectsFigure: string;
  aiReadyHours: string;
  weeklySavings: string;
  upcomingSection: string;
  recentSection: string;
  viewAll: string;
  newProject: string;
  subproject: string;
  members(count: number): string;
  meetings(count: number): string;
  subprojects(count: number): string;
  updated(age: string): string;
  inMeeting: string;
  owner: string;
  createTitle: string;
  workspaceCategory: string;
  addMembers: string;
  noMatchingUsers: string;
  usersFailed: string;
  removeMember(name: string): string;
  saveDraft: string;
  create: string;
  createFailed: string;
  footerMaker: string;
  about: string;
  privacyPolicy: string;
  releaseNotes: string;
};

const plural = (one: string, many: string) => (count: number) =>
  `${count} ${count === 1 ? one : many}`;

/** The project pages' texts by language. */
export const projectTexts: TextTable<ProjectTexts> = {
  en: {
    ...commonProjectTexts.en,
    dashboardTitle: "Project Dashboard",
    listTitle: "All Projects",
    statuses: {
      draft: "Draft",
      planning: "Planning",
      discovery: "Client discovery",
      in_progress: "In progress",
      internal_testing: "Internal testing",
      uat: "Acceptance",
      paused: "Paused",
      cancelled: "Cancelled",
      completed: "Completed",
    },
    categories: {
      software: "Software",
      saas: "SaaS / Product",
      ecommerce: "E-commerce",
      crm_erp: "CRM / ERP",
      healthcare: "Healthcare",
      real_estate: "Real estate",
      manufacturing: "Manufacturing",
      event: "Event",
      media_content: "Media",
      game: "Game",
      design: "Design",
      website: "Website",
      marketing: "Marketing",
      business: "Business",
      operations: "Operations",
      education: "Education",
      finance: "Finance",
      other: "Other",
    },
    sorts: {
      last_meeting_desc: "Most recent meeting",
      updated_desc: "Recently updated",
      created_desc: "Newest created",
      name_asc: "Name A-Z",
    },
    sidebar: {
      all: "All projects",
      scheduled: "Projects with upcoming meetings",
      mine: "My projects",
      company: "Company projects",
      meeting: "Projects in a meeting",
      completed: "Completed projects",
      in_progress: "In-progress projects",
      near_deadline: "Projects near deadline",
    },
    byStatus: "By status",
    loadFailed: "Could not load projects. Please reload the page.",
    loading: "Loading...",
    noProjects: "No projects yet",
    search: "Search projects",
    category: "Category",
    sort: "Sort",
    planningCount: (n) => `${n} planning`,
    inMeetingCount: (n) => `${n} in a meeting`,
    grid: "Grid",
    list: "List",
    viewMode: "View",
    projectsFigure: "Projects",
    aiReadyHours: "AI-ready hours",
    weeklySavings: "Weekly Savings",
    upcomingSection: "Projects with upcoming meetings",
    recentSection: "Recent Projects",
    viewAll: "View all",
    newProject: "New project",
    subproject: "Subproject",
    members: plural("member", "members"),
    meetings: plural("meeting", "meetings"),
    subprojects: plural("subproject", "subprojects"),
    updated: (age) => `Updated ${age}`,
    inMeeting: "In a meeting",
    owner: "Owner",
    createTitle: "Create project",
    workspaceCategory: "Workspace category",
    addMembers: "Members",
    noMatchingUsers: "No matching users.",
    usersFailed: "Could not load users. Please try again.",
    removeMember: (name) => `Remove ${name}`,
    saveDraft: "Save draft",
    create: "Create project",
    createFailed: "Could not create the project. Please try again.",
    footerMaker: "Quorix",
    about: "About",
    privacyPolicy: "Privacy policy",
    releaseNotes: "Release notes",
  },
  ja: {
    ...commonProjectTexts.ja,
    dashboardTitle: "プロジェクトダッシュボード",
    listTitle: "すべてのプロジェクト",
    statuses: {
      draft: "下書き",
      planning: "計画中",
      discovery: "顧客ヒアリング",
      in_progress: "進行中",
      internal_testing: "社内テスト",
      uat: "受け入れ",
      paused: "一時停止",
      cancelled: "中止",
      completed: "完了",
    },
    categories: {
      software: "ソフトウェア",
      saas: "SaaS / プロダクト",
      ecommerce: "EC",
      crm_erp: "CRM / ERP",
      healthcare: "ヘルスケア",
      real_estate: "不動産",
      manufacturing: "製造",
      event: "イベント",
      media_content: "メディア",
      game: "ゲーム",
      design: "デザイン",
      website: "ウェブサイト",
      marketing: "マーケティング",
      business: "ビジネス",
      operations: "オペレーション",
      education: "教育",
      finance: "金融",
      other: "その他",
    },
    sorts: {
      last_meeting_desc: "最近の会議順",
      updated_desc: "更新日順",
      created_desc: "作成日の新しい順",
      name_asc: "名前順 (A-Z)",
    },
    sidebar: {
      all: "すべてのプロジェクト",
      scheduled: "予定された会議のあるプロジェクト",
      mine: "自分のプロジェクト",
      company: "会社のプロジェクト",
      meeting: "会議中のプロジェクト",
      completed: "完了したプロジェクト",
      in_progress: "進行中のプロジェクト",
      near_deadline: "期限が近いプロジェクト",
    },
    byStatus: "ステータス別",
    loadFailed: "プロジェクトを読み込めませんでした。ページを再読み込みしてください。",
    loading: "読み込み中...",
    noProjects: "プロジェクトはまだありません",
    search: "プロジェクトを検索",
    category: "カテゴリ",
    sort: "並び順",
    planningCount: (n) => `計画中 ${n}`,
    inMeetingCount: (n) => `会議中 ${n}`,
    grid: "グリッド",
    list: "リスト",
    viewMode: "表示",
    projectsFigure: "プロジェクト",
    aiReadyHours: "AI 活用時間",
    weeklySavings: "週あたりの削減時間",
    upcomingSection: "予定された会議のあるプロジェクト",
    recentSection: "最近のプロジェクト",
    viewAll: "すべて表示",
    newProject: "新しいプロジェクト",
    subproject: "サブプロジェクト",
    members: (n) => `メンバー ${n} 人`,
    meetings: (n) => `会議 ${n} 件`,
    subprojects: (n) => `サブプロジェクト ${n} 件`,
    updated: (age) => `${age}に更新`,
    inMeeting: "会議中",
    owner: "オーナー",
    createTitle: "プロジェクトを作成",
    workspaceCategory: "ワークスペースのカテゴリ",
    addMembers: "メンバー",
    noMatchingUsers: "一致するユーザーはいません。",
    usersFailed: "ユーザーを読み込めませんでした。もう一度お試しください。",
    removeMember: (name) => `${name} を外す`,
    saveDraft: "下書き保存",
    create: "プロジェクトを作成",
    createFailed: "プロジェクトを作成できませんでした。もう一度お試しください。",
    footerMaker: "Quorix",
    about: "概要",
    privacyPolicy: "プライバシーポリシー",
    releaseNotes: "リリースノート",
  },
  vi: {
    ...commonProjectTexts.vi,
    dashboardTitle: "Bảng điều khiển dự án",
    listTitle: "Tất cả dự án",
    statuses: {
      draft: "Nháp",
      planning: "Lập kế hoạch",
      discovery: "Khảo sát khách hàng",
      in_progress: "Đang thực hiện",
      internal_testing: "Kiểm thử nội bộ",
      uat: "Nghiệm thu",
      paused: "Tạm dừng",
      cancelled: "Đã hủy",
      completed: "Hoàn thành",
    },
    categories: {
      software: "Phần mềm",
      saas: "SaaS / Sản phẩm",
      ecommerce: "Thương mại điện tử",
      crm_erp: "CRM / ERP",
      healthcare: "Y tế",
      real_estate: "Bất động sản",
      manufacturing: "Sản xuất",
      event: "Sự kiện",
      media_content: "Truyền thông",
      game: "Trò chơi",
      design: "Thiết kế",
      website: "Trang web",
      marketing: "Tiếp thị",
      business: "Kinh doanh",
      operations: "Vận hành",
      education: "Giáo dục",
      finance: "Tài chính",
      other: "Khác",
    },
    sorts: {
      last_meeting_desc: "Cuộc họp gần nhất",
      updated_desc: "Cập nhật gần đây",
      created_desc: "Mới tạo nhất",
      name_asc: "Tên A-Z",
    },
    sidebar: {
      all: "Tất cả dự án",
      scheduled: "Dự án có cuộc họp sắp tới",
      mine: "Dự án của tôi",
      company: "Dự án của công ty",
      meeting: "Dự án đang họp",
      completed: "Dự án đã hoàn thành",
      in_progress: "Dự án đang thực hiện",
      near_deadline: "Dự án sắp đến hạn",
    },
    byStatus: "Theo trạng thái",
    loadFailed: "Không tải được dự án. Vui lòng tải lại trang.",
    loading: "Đang tải...",
    noProjects: "Chưa có dự án nào",
    search: "Tìm dự án",
    category: "Danh mục",
    sort: "Sắp xếp",
    planningCount: (n) => `${n} lập kế hoạch`,
    inMeetingCount: (n) => `${n} đang họp`,
    grid: "Lưới",
    list: "Danh sách",
    viewMode: "Chế độ xem",
    projectsFigure: "Dự án",
    aiReadyHours: "Giờ sẵn sàng cho AI",
    weeklySavings: "Tiết kiệm mỗi tuần",
    upcomingSection: "Dự án có cuộc họp sắp tới",
    recentSection: "Dự án gần đây",
    viewAll: "Xem tất cả",
    newProject: "Dự án mới",
    subproject: "Dự án con",
    members: (n) => `${n} thành viên`,
    meetings: (n) => `${n} cuộc họp`,
    subprojects: (n) => `${n} dự án con`,
    updated: (age) => `Cập nhật ${age}`,
    inMeeting: "Đang họp",
    owner: "Chủ sở hữu",
    createTitle: "Tạo dự án",
    workspaceCategory: "Danh mục không gian làm việc",
    addMembers: "Thành viên",
    noMatchingUsers: "Không có người dùng phù hợp.",
    usersFailed: "Không tải được người dùng. Vui lòng thử lại.",
    removeMember: (name) => `Bỏ ${name}`,
    saveDraft: "Lưu nháp",
    create: "Tạo dự án",
    createFailed: "Không tạo được dự án. Vui lòng thử lại.",
    footerMaker: "Quorix",
    about: "Giới thiệu",
    privacyPolicy: "Chính sách quyền riêng tư",
    releaseNotes: "Ghi chú phát hành",
  },
};
