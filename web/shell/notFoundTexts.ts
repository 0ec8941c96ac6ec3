// The not-found page's texts in the three interface languages.
import type { TextTable } from "@/i18n";

/** Every text of the not-found page. */
export type NotFoundTexts = { line: string; goBack: string; dashboard: string };

export const notFoundTexts: TextTable<NotFoundTexts> = {
  en: { line: "This page could not be found.", goBack: "Go back", dashboard: "Dashboard" },
  ja: {
    line: "このページは見つかりませんでした。",
    goBack: "前のページに戻る",
    dashboard: "ダッシュボード",
  },
  vi: {
    line: "Không tìm thấy trang này.",
    goBack: "Quay lại",
    dashboard: "Bảng điều khiển",
  },
};
