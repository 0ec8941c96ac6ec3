// The words the project list and the project page both show, so that they read alike.
import type { TextTable } from "@/i18n";

/** Words shared by the project texts. */
export type CommonProjectTexts = {
  close: string;
  filters: string;
  status: string;
  all: string;
  clearFilters: string;
  searchUsers: string;
  name: string;
  description: string;
};

export const commonProjectTexts: TextTable<CommonProjectTexts> = {
  en: {
    close: "Close",
    filters: "Filters",
    status: "Status",
    all: "All",
    clearFilters: "Clear filters",
    searchUsers: "Search users by name or email",
    name: "Name",
    description: "Description",
  },
  ja: {
    close: "閉じる",
    filters: "フィルター",
    status: "ステータス",
    all: "すべて",
    clearFilters: "フィルターをクリア",
    searchUsers: "名前またはメールでユーザーを検索",
    name: "名前",
    description: "説明",
  },
  vi: {
    close: "Đóng",
    filters: "Bộ lọc",
    status: "Trạng thái",
    all: "Tất cả",
    clearFilters: "Xóa bộ lọc",
    searchUsers: "Tìm người dùng theo tên hoặc email",
    name: "Tên",
    description: "Mô tả",
  },
};
