// The labels of the standard navigation entries in the three interface languages.
import type { TextTable } from "@/i18n";
import type { NavLabels } from "./navigation";

/** The navigation labels in every offered language. */
export const navTexts: TextTable<NavLabels> = {
  en: {
    dashboard: "Dashboard",
    allProjects: "All Projects",
    history: "History",
    profile: "Profile",
    help: "Help",
    projects: "Projects",
    categories: "Categories",
  },
  ja: {
    dashboard: "ダッシュボード",
    allProjects: "すべてのプロジェクト",
    history: "履歴",
    profile: "プロフィール",
    help: "ヘルプ",
    projects: "プロジェクト",
    categories: "カテゴリー",
  },
  vi: {
    dashboard: "Bảng điều khiển",
    allProjects: "Tất cả dự án",
    history: "Lịch sử",
    profile: "Hồ sơ",
    help: "Trợ giúp",
    projects: "Dự án",
    categories: "Danh mục",
  },
};
