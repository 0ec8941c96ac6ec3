// The warning before a reload during a meeting, apart from the shell's other texts: it is the
// only one the shell needs before its signed-in chrome loads.
import type { TextTable } from "@/i18n";

/** The warning by language. */
export const reloadTexts: TextTable<{ reloadInMeeting: string }> = {
  en: {
    reloadInMeeting: "You are in a meeting. Reloading will disconnect you from it. Reload anyway?",
  },
  ja: { reloadInMeeting: "会議中です。再読み込みすると会議から切断されます。再読み込みしますか？" },
  vi: {
    reloadInMeeting:
      "Bạn đang trong cuộc họp. Tải lại sẽ ngắt kết nối bạn khỏi cuộc họp. Vẫn tải lại?",
  },
};
