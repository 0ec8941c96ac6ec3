// Texts of the meeting's summary panel.
import type { TextTable } from "@/i18n";

/** The texts of one language. */
export type SummaryTexts = {
  title: string;
  empty: string;
  updatedAt(time: string): string;
  generate: string;
  generating: string;
  options: string;
  template: string;
  defaultTemplate: string;
  builtinNames: Record<string, string>;
  prompt: string;
  templatesFailed: string;
  notEnoughNew: string;
  autoSwitch: string;
  generateFailed: string;
  autoSwitchFailed: string;
  language: string;
  interfaceLanguage: string;
  languageFailed: string;
};

/** The summary panel's texts by language. */
export const summaryTexts: TextTable<SummaryTexts> = {
  en: {
    title: "Summary",
    empty: "No summary yet.",
    updatedAt: (time) => `Updated ${time}`,
    generate: "Generate summary",
    generating: "Generating…",
    options: "Template and prompt",
    template: "Template",
    defaultTemplate: "Default",
    builtinNames: { concise: "Concise", standard: "Standard", detailed: "Detailed" },
    prompt: "Prompt",
    templatesFailed: "Could not load summary templates.",
    notEnoughNew: "A new summary needs at least 5 new lines and a minute since the last one.",
    autoSwitch: "Automatic summary",
    generateFailed: "Could not generate meeting summary.",
    autoSwitchFailed: "Could not update automatic summary settings.",
    language: "Summary language",
    interfaceLanguage: "Same as the app language",
    languageFailed: "Could not update the summary language.",
  },
  ja: {
    title: "要約",
    empty: "まだ要約はありません。",
    updatedAt: (time) => `${time} に更新`,
    generate: "要約を生成",
    generating: "生成中…",
    options: "テンプレートとプロンプト",
    template: "テンプレート",
    defaultTemplate: "既定",
    builtinNames: { concise: "簡潔", standard: "標準", detailed: "詳細" },
    prompt: "プロンプト",
    templatesFailed: "要約テンプレートを読み込めませんでした。",
    notEnoughNew: "新しい要約には、5 行以上の新しい発言と前回から 1 分以上の間隔が必要です。",
    autoSwitch: "自動要約",
    generateFailed: "会議の要約を生成できませんでした。",
    autoSwitchFailed: "自動要約の設定を更新できませんでした。",
    language: "要約の言語",
    interfaceLanguage: "アプリの言語と同じ",
    languageFailed: "要約の言語を更新できませんでした。",
  },
  vi: {
    title: "Tóm tắt",
    empty: "Chưa có tóm tắt.",
    updatedAt: (time) => `Cập nhật lúc ${time}`,
    generate: "Tạo tóm tắt",
    generating: "Đang tạo…",
    options: "Mẫu và lời nhắc",
    template: "Mẫu",
    defaultTemplate: "Mặc định",
    builtinNames: { concise: "Ngắn gọn", standard: "Tiêu chuẩn", detailed: "Chi tiết" },
    prompt: "Lời nhắc",
    templatesFailed: "Không thể tải các mẫu tóm tắt.",
    notEnoughNew: "Cần ít nhất 5 dòng mới và một phút kể từ bản tóm tắt trước.",
    autoSwitch: "Tự động tóm tắt",
    generateFailed: "Không thể tạo tóm tắt cuộc họp.",
    autoSwitchFailed: "Không thể cập nhật cài đặt tóm tắt tự động.",
    language: "Ngôn ngữ tóm tắt",
    interfaceLanguage: "Giống ngôn ngữ của ứng dụng",
    languageFailed: "Không thể cập nhật ngôn ngữ tóm tắt.",
  },
};
