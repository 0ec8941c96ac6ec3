// Texts of the language and time-zone dialog.
import type { TextTable } from "@/i18n";

/** Every text of the dialog. */
export type PreferencesTexts = {
  title: string;
  subtitle: string;
  language: string;
  timeZone: string;
  save: string;
  saving: string;
  later: string;
  close: string;
  saveFailed: string;
};

/** The dialog's texts in every offered language. */
export const preferencesTexts: TextTable<PreferencesTexts> = {
  en: {
    title: "Language and time zone",
    subtitle: "Used for meeting reminder mails and times shown.",
    language: "Language",
    timeZone: "Time zone",
    save: "Save",
    saving: "Saving...",
    later: "Later",
    close: "Close",
    saveFailed: "Could not save. Please try again.",
  },
  ja: {
    title: "言語とタイムゾーン",
    subtitle: "会議のリマインダーメールと表示される時刻に使われます。",
    language: "言語",
    timeZone: "タイムゾーン",
    save: "保存",
    saving: "保存中...",
    later: "後で",
    close: "閉じる",
    saveFailed: "保存できませんでした。もう一度お試しください。",
  },
  vi: {
    title: "Ngôn ngữ và múi giờ",
    subtitle: "Dùng cho email nhắc cuộc họp và thời gian hiển thị.",
    language: "Ngôn ngữ",
    timeZone: "Múi giờ",
    save: "Lưu",
    saving: "Đang lưu...",
    later: "Để sau",
    close: "Đóng",
    saveFailed: "Không lưu được. Vui lòng thử lại.",
  },
};
