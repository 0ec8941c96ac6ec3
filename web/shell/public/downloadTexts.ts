// Texts of the download page.
import type { TextTable } from "@/i18n";

/** The download page's texts in one language. */
export type DownloadTexts = {
  title: string;
  lead: string;
  windows: string;
  macos: string;
  download: string;
  unavailable: string;
};

/** The download page's texts by language. */
export const downloadTexts: TextTable<DownloadTexts> = {
  en: {
    title: "Download Tavrel for desktop",
    lead: "Record, transcribe and annotate your meetings with the Tavrel desktop app.",
    windows: "Windows",
    macos: "macOS",
    download: "Download",
    unavailable: "Download unavailable",
  },
  ja: {
    title: "デスクトップ版 Tavrel をダウンロード",
    lead: "Tavrel デスクトップアプリで、会議の録音、文字起こし、画面への書き込みができます。",
    windows: "Windows",
    macos: "macOS",
    download: "ダウンロード",
    unavailable: "ダウンロードできません",
  },
  vi: {
    title: "Tải Tavrel cho máy tính",
    lead: "Ghi âm, chép lời và chú thích cuộc họp với ứng dụng Tavrel cho máy tính.",
    windows: "Windows",
    macos: "macOS",
    download: "Tải xuống",
    unavailable: "Không thể tải xuống",
  },
};
