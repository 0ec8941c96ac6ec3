// Texts of resuming and ending a meeting: the resume dialog, the end dialog, the end confirmation,
// the paused dialog and the failures.
import type { TextTable } from "@/i18n";

/** The texts of one language. */
export type LifecycleTexts = {
  endDialog: {
    title: string;
    note: string;
    notePlaceholder: string;
    guests: string;
    guestsHint: string;
    invalidGuests: string;
    template: string;
    defaultTemplate: string;
    submit: string;
    ending: string;
    cancel: string;
    close: string;
  };
  confirmEnd: {
    title: string;
    question: string;
    submit: string;
    cancel: string;
  };
  paused: {
    title: string;
    body: string;
    end: string;
    continue: string;
    continuing: string;
  };
  resumeDialog: {
    title: string;
    documents: string;
    loadingDocuments: string;
    noDocuments: string;
    documentsFailed: string;
    removeDocument: string;
    audio: string;
    submit: string;
    resuming: string;
    cancel: string;
  };
  resumeFailed: string;
  startFailed: string;
  endFailed: string;
  endNotConfirmed: string;
};

/** The texts by language. */
export const lifecycleTexts: TextTable<LifecycleTexts> = {
  en: {
    endDialog: {
      title: "End meeting",
      note: "Closing note",
      notePlaceholder: "Decisions, next steps… (optional)",
      guests: "Mail the summary to guests",
      guestsHint: "E-mail addresses, separated by commas, spaces or new lines (optional).",
      invalidGuests: "These e-mail addresses are not valid:",
      template: "Summary template",
      defaultTemplate: "Default",
      submit: "End meeting",
      ending: "Ending…",
      cancel: "Cancel",
      close: "Close",
    },
    confirmEnd: {
      title: "End meeting",
      question: "Are you sure you want to end this meeting?",
      submit: "End meeting",
      cancel: "Cancel",
    },
    paused: {
      title: "Meeting paused",
      body: "The meeting stopped automatically because there was no new transcript for 15 minutes.",
      end: "End meeting",
      continue: "Continue",
      continuing: "Continuing…",
    },
    resumeDialog: {
      title: "Resume meeting",
      documents: "Meeting documents",
      loadingDocuments: "Loading documents…",
      noDocuments: "No documents.",
      documentsFailed: "Could not load the meeting's documents.",
      removeDocument: "Remove",
      audio: "Audio",
      submit: "Resume",
      resuming: "Resuming…",
      cancel: "Cancel",
    },
    resumeFailed: "Could not resume meeting.",
    startFailed: "Could not start meeting.",
    endFailed: "Could not end the meeting.",
    endNotConfirmed: "The server has not confirmed that the meeting ended. Please try again.",
  },
  ja: {
    endDialog: {
      title: "会議を終了",
      note: "終了メモ",
      notePlaceholder: "決定事項、次のステップ…（任意）",
      guests: "要約をゲストにメールで送る",
      guestsHint: "メールアドレスをカンマ、スペース、または改行で区切って入力します（任意）。",
      invalidGuests: "次のメールアドレスは無効です:",
      template: "要約テンプレート",
      defaultTemplate: "既定",
      submit: "会議を終了",
      ending: "終了しています…",
      cancel: "キャンセル",
      close: "閉じる",
    },
    confirmEnd: {
      title: "会議を終了",
      question: "この会議を終了してもよろしいですか？",
      submit: "会議を終了",
      cancel: "キャンセル",
    },
    paused: {
      title: "会議は一時停止しました",
      body: "15分間新しい文字起こしがなかったため、会議は自動的に停止しました。",
      end: "会議を終了",
      continue: "続ける",
      continuing: "再開しています…",
    },
    resumeDialog: {
      title: "会議を再開",
      documents: "会議の資料",
      loadingDocuments: "資料を読み込んでいます…",
      noDocuments: "資料はありません。",
      documentsFailed: "会議の資料を読み込めませんでした。",
      removeDocument: "削除",
      audio: "音声",
      submit: "再開",
      resuming: "再開しています…",
      cancel: "キャンセル",
    },
    resumeFailed: "会議を再開できませんでした。",
    startFailed: "会議を開始できませんでした。",
    endFailed: "会議を終了できませんでした。",
    endNotConfirmed: "会議の終了がサーバーで確認されていません。もう一度お試しください。",
  },
  vi: {
    endDialog: {
      title: "Kết thúc cuộc họp",
      note: "Ghi chú kết thúc",
      notePlaceholder: "Quyết định, bước tiếp theo… (không bắt buộc)",
      guests: "Gửi bản tóm tắt qua email cho khách",
      guestsHint:
        "Các địa chỉ email, cách nhau bằng dấu phẩy, khoảng trắng hoặc xuống dòng (không bắt buộc).",
      invalidGuests: "Các địa chỉ email sau không hợp lệ:",
      template: "Mẫu tóm tắt",
      defaultTemplate: "Mặc định",
      submit: "Kết thúc cuộc họp",
      ending: "Đang kết thúc…",
      cancel: "Hủy",
      close: "Đóng",
    },
    confirmEnd: {
      title: "Kết thúc cuộc họp",
      question: "Bạn có chắc chắn muốn kết thúc cuộc họp này không?",
      submit: "Kết thúc cuộc họp",
      cancel: "Hủy",
    },
    paused: {
      title: "Cuộc họp đã tạm dừng",
      body: "Cuộc họp đã tự động dừng vì không có bản ghi mới trong 15 phút.",
      end: "Kết thúc cuộc họp",
      continue: "Tiếp tục",
      continuing: "Đang tiếp tục…",
    },
    resumeDialog: {
      title: "Tiếp tục cuộc họp",
      documents: "Tài liệu cuộc họp",
      loadingDocuments: "Đang tải tài liệu…",
      noDocuments: "Không có tài liệu.",
      documentsFailed: "Không thể tải tài liệu của cuộc họp.",
      removeDocument: "Xóa",
      audio: "Âm thanh",
      submit: "Tiếp tục",
      resuming: "Đang tiếp tục…",
      cancel: "Hủy",
    },
    resumeFailed: "Không thể tiếp tục cuộc họp.",
    startFailed: "Không thể bắt đầu cuộc họp.",
    endFailed: "Không thể kết thúc cuộc họp.",
    endNotConfirmed: "Máy chủ chưa xác nhận cuộc họp đã kết thúc. Vui lòng thử lại.",
  },
};
