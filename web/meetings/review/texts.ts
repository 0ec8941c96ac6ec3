// Texts of the transcript: its rows, paging, filters, important marks and speaker names.
import type { TextTable } from "@/i18n";

/** The texts of one language. */
export type ReviewTexts = {
  transcript: string;
  noTranscript: string;
  /** Stands for the time of a row still being spoken. */
  speaking: string;
  newestFirst: string;
  newestLast: string;
  search: string;
  speaker: string;
  allSpeakers: string;
  filterTranscript: string;
  byDuration: string;
  byTime: string;
  transcriptNumber: string;
  from: string;
  to: string;
  durationHint: string;
  apply: string;
  clearFilter: string;
  cancel: string;
  close: string;
  rangeInvalid: string;
  filterFailed: string;
  pageFailed: string;
  noMatches: string;
  loadingMore: string;
  important: string;
  importantOnly: string;
  allRows: string;
  noImportant: string;
  importantFailed: string;
  renameSpeakers: string;
  save: string;
  labelsFailed: string;
};

/** The review's texts by language. */
export const reviewTexts: TextTable<ReviewTexts> = {
  en: {
    transcript: "Transcript",
    noTranscript: "No transcript yet.",
    speaking: "Speaking…",
    newestFirst: "Newest first",
    newestLast: "Newest last",
    search: "Search transcript",
    speaker: "Speaker",
    allSpeakers: "All speakers",
    filterTranscript: "Filter transcript",
    byDuration: "By duration",
    byTime: "By time",
    transcriptNumber: "Transcript number",
    from: "From",
    to: "To",
    durationHint: "h:mm:ss, m:ss or seconds",
    apply: "Apply",
    clearFilter: "Clear filter",
    cancel: "Cancel",
    close: "Close",
    rangeInvalid: "Check the format and order of the range values.",
    filterFailed: "Could not filter the transcript. Please try again.",
    pageFailed: "Could not load more of the transcript.",
    noMatches: "No transcript rows match.",
    loadingMore: "Loading…",
    important: "Important",
    importantOnly: "Important only",
    allRows: "All rows",
    noImportant: "No important rows yet.",
    importantFailed: "Could not update important mark.",
    renameSpeakers: "Rename speakers",
    save: "Save",
    labelsFailed: "Could not save speaker names.",
  },
  ja: {
    transcript: "文字起こし",
    noTranscript: "まだ文字起こしはありません。",
    speaking: "発話中…",
    newestFirst: "新しい順",
    newestLast: "古い順",
    search: "文字起こしを検索",
    speaker: "話者",
    allSpeakers: "すべての話者",
    filterTranscript: "文字起こしを絞り込む",
    byDuration: "経過時間で",
    byTime: "時刻で",
    transcriptNumber: "文字起こし番号",
    from: "開始",
    to: "終了",
    durationHint: "h:mm:ss、m:ss または秒",
    apply: "適用",
    clearFilter: "絞り込みを解除",
    cancel: "キャンセル",
    close: "閉じる",
    rangeInvalid: "範囲の値の形式と順序を確認してください。",
    filterFailed: "文字起こしを絞り込めませんでした。もう一度お試しください。",
    pageFailed: "文字起こしの続きを読み込めませんでした。",
    noMatches: "一致する文字起こしはありません。",
    loadingMore: "読み込み中…",
    important: "重要",
    importantOnly: "重要のみ",
    allRows: "すべての行",
    noImportant: "重要な行はまだありません。",
    importantFailed: "重要マークを更新できませんでした。",
    renameSpeakers: "話者名を変更",
    save: "保存",
    labelsFailed: "話者名を保存できませんでした。",
  },
  vi: {
    transcript: "Bản ghi",
    noTranscript: "Chưa có bản ghi.",
    speaking: "Đang nói…",
    newestFirst: "Mới nhất trước",
    newestLast: "Mới nhất sau",
    search: "Tìm trong bản ghi",
    speaker: "Người nói",
    allSpeakers: "Tất cả người nói",
    filterTranscript: "Lọc bản ghi",
    byDuration: "Theo thời lượng",
    byTime: "Theo thời gian",
    transcriptNumber: "Số thứ tự bản ghi",
    from: "Từ",
    to: "Đến",
    durationHint: "h:mm:ss, m:ss hoặc số giây",
    apply: "Áp dụng",
    clearFilter: "Xóa bộ lọc",
    cancel: "Hủy",
    close: "Đóng",
    rangeInvalid: "Hãy kiểm tra định dạng và thứ tự của các giá trị khoảng.",
    filterFailed: "Không thể lọc bản ghi. Vui lòng thử lại.",
    pageFailed: "Không thể tải thêm bản ghi.",
    noMatches: "Không có dòng nào khớp.",
    loadingMore: "Đang tải…",
    important: "Quan trọng",
    importantOnly: "Chỉ dòng quan trọng",
    allRows: "Tất cả các dòng",
    noImportant: "Chưa có dòng quan trọng nào.",
    importantFailed: "Không thể cập nhật đánh dấu quan trọng.",
    renameSpeakers: "Đổi tên người nói",
    save: "Lưu",
    labelsFailed: "Không thể lưu tên người nói.",
  },
};
