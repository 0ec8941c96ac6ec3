// Texts of the update dialog and button, with the version or seconds inserted.
import type { LanguageCode } from "@/i18n/languages";
import type { CheckStatus } from "./manualCheck";

/** The texts of one language. */
export type UpdateTexts = {
  title(version: string): string;
  current(version: string): string;
  body: string;
  mandatory(seconds: number): string;
  updateNow: string;
  later: string;
  failed: string;
  check: string;
  readyTip(version: string): string;
  status: {
    checking: string;
    upToDate(version: string): string;
    busy: string;
    afterMeeting(version: string): string;
    updating: string;
    failed: string;
  };
};

/** The update texts by language. */
export const updateTexts: Record<LanguageCode, UpdateTexts> = {
  en: {
    title: (v) => `A new version ${v} is available`,
    current: (v) => `You are using ${v}.`,
    body: "Click Update now to update the app to the latest version.",
    mandatory: (s) => `This update is required. The app updates by itself in ${s}s.`,
    updateNow: "Update now",
    later: "Later",
    failed: "Could not update. Please try again later.",
    check: "Check for updates",
    readyTip: (v) => `Update to ${v}`,
    status: {
      checking: "Checking for updates…",
      upToDate: (v) => `You are on the latest version (${v})`,
      busy: "Downloading the new version…",
      afterMeeting: (v) => `Version ${v} installs after you leave the meeting`,
      updating: "Updating…",
      failed: "Could not check for updates",
    },
  },
  vi: {
    title: (v) => `Đã có phiên bản mới ${v}`,
    current: (v) => `Bạn đang dùng bản ${v}.`,
    body: "Nhấn Cập nhật ngay để cập nhật ứng dụng lên phiên bản mới nhất.",
    mandatory: (s) => `Đây là bản cập nhật bắt buộc. Ứng dụng sẽ tự cập nhật sau ${s} giây.`,
    updateNow: "Cập nhật ngay",
    later: "Để sau",
    failed: "Không cập nhật được. Vui lòng thử lại sau.",
    check: "Kiểm tra cập nhật",
    readyTip: (v) => `Cập nhật lên bản ${v}`,
    status: {
      checking: "Đang kiểm tra bản mới…",
      upToDate: (v) => `Bạn đang dùng bản mới nhất (${v})`,
      busy: "Đang tải bản mới…",
      afterMeeting: (v) => `Bản ${v} sẽ được cập nhật sau khi rời cuộc họp`,
      updating: "Đang cập nhật…",
      failed: "Không kiểm tra được bản mới",
    },
  },
  ja: {
    title: (v) => `新しいバージョン ${v} があります`,
    current: (v) => `現在のバージョン: ${v}`,
    body: "「今すぐ更新」をクリックして最新バージョンに更新してください。",
    mandatory: (s) => `この更新は必須です。${s}秒後に自動的に更新します。`,
    updateNow: "今すぐ更新",
    later: "後で",
    failed: "更新できませんでした。後でもう一度お試しください。",
    check: "アップデートを確認",
    readyTip: (v) => `${v} に更新`,
    status: {
      checking: "アップデートを確認中…",
      upToDate: (v) => `最新バージョンです (${v})`,
      busy: "新しいバージョンをダウンロード中…",
      afterMeeting: (v) => `${v} は会議終了後に更新されます`,
      updating: "更新中…",
      failed: "アップデートを確認できませんでした",
    },
  },
};

/** The label under the update button for a status; "" when nothing is shown. */
export function checkStatusLabel(
  texts: UpdateTexts,
  status: CheckStatus,
  versionText: string,
  runningVersion: string,
): string {
  switch (status) {
    case "none":
      return "";
    case "checking":
      return texts.status.checking;
    case "upToDate":
      return texts.status.upToDate(versionText || runningVersion);
    case "busy":
      return texts.status.busy;
    case "afterMeeting":
      return texts.status.afterMeeting(versionText);
    case "failed":
      return texts.status.failed;
  }
}
