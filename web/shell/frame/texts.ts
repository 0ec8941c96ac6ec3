// The application shell's own texts in the three interface languages.
import type { TextTable } from "@/i18n";

/** Every text the shell draws. */
export type ShellTexts = {
  productName: string;
  navigation: string;
  back: string;
  master: string;
  style: string;
  myQr: string;
  signOut: string;
  accountMenu: string;
  minimise: string;
  maximise: string;
  restore: string;
  closeWindow: string;
  close: string;
  styleTitle: string;
  styleSubtitle: string;
  fontSize: string;
  fontFamily: string;
  preview: string;
  previewSample: string;
  previewLine(size: number): string;
  save: string;
  saving: string;
  cancel: string;
  styleSaveFailed: string;
  whatsNew: string;
  version(version: string): string;
  gotIt: string;
  releaseNotes: string;
  changed: string;
  added: string;
  backToApp: string;
};

/** How the style preview states the chosen size ("1em = 14px, 1.1em = 15.4px."). */
export function previewLine(size: number): string {
  return `1em = ${size}px, 1.1em = ${(size * 1.1).toFixed(1)}px.`;
}

/** The shell's texts in every offered language. */
export const shellTexts: TextTable<ShellTexts> = {
  en: {
    productName: "Tavrel",
    navigation: "Navigation",
    back: "Back",
    master: "Master",
    style: "Style",
    myQr: "My QR",
    signOut: "Sign out",
    accountMenu: "Account menu",
    minimise: "Minimise",
    maximise: "Maximise",
    restore: "Restore",
    closeWindow: "Close window",
    close: "Close",
    styleTitle: "Personal style",
    styleSubtitle: "Set font size and font family for your account.",
    fontSize: "Font size",
    fontFamily: "Font family",
    preview: "Preview",
    previewSample: "Meeting notes stay clear and easy to read.",
    previewLine,
    save: "Save",
    saving: "Saving...",
    cancel: "Cancel",
    styleSaveFailed: "Could not save style. Please try again.",
    whatsNew: "What’s new in Tavrel",
    version: (version) => `Version ${version}`,
    gotIt: "Got it",
    releaseNotes: "Release notes",
    changed: "Changed",
    added: "Added",
    backToApp: "Back to Tavrel",
  },
  ja: {
    productName: "Tavrel",
    navigation: "ナビゲーション",
    back: "戻る",
    master: "管理",
    style: "スタイル",
    myQr: "マイQR",
    signOut: "サインアウト",
    accountMenu: "アカウントメニュー",
    minimise: "最小化",
    maximise: "最大化",
    restore: "元のサイズに戻す",
    closeWindow: "ウィンドウを閉じる",
    close: "閉じる",
    styleTitle: "個人スタイル",
    styleSubtitle: "アカウントの文字サイズとフォントを設定します。",
    fontSize: "文字サイズ",
    fontFamily: "フォント",
    preview: "プレビュー",
    previewSample: "会議メモを見やすく読みやすく表示します。",
    previewLine,
    save: "保存",
    saving: "保存中...",
    cancel: "キャンセル",
    styleSaveFailed: "スタイルを保存できませんでした。もう一度お試しください。",
    whatsNew: "Tavrel の新機能",
    version: (version) => `バージョン ${version}`,
    gotIt: "OK",
    releaseNotes: "リリースノート",
    changed: "変更",
    added: "追加",
    backToApp: "Tavrel に戻る",
  },
  vi: {
    productName: "Tavrel",
    navigation: "Điều hướng",
    back: "Quay lại",
    master: "Quản trị",
    style: "Phong cách",
    myQr: "Mã QR của tôi",
    signOut: "Đăng xuất",
    accountMenu: "Menu tài khoản",
    minimise: "Thu nhỏ",
    maximise: "Phóng to",
    restore: "Khôi phục kích thước",
    closeWindow: "Đóng cửa sổ",
    close: "Đóng",
    styleTitle: "Phong cách cá nhân",
    styleSubtitle: "Đặt cỡ chữ và phông chữ cho tài khoản của bạn.",
    fontSize: "Cỡ chữ",
    fontFamily: "Phông chữ",
    preview: "Xem trước",
    previewSample: "Ghi chú cuộc họp luôn rõ ràng và dễ đọc.",
    previewLine,
    save: "Lưu",
    saving: "Đang lưu...",
    cancel: "Hủy",
    styleSaveFailed: "Không lưu được phong cách. Vui lòng thử lại.",
    whatsNew: "Tính năng mới của Tavrel",
    version: (version) => `Phiên bản ${version}`,
    gotIt: "Đã hiểu",
    releaseNotes: "Ghi chú phát hành",
    changed: "Thay đổi",
    added: "Bổ sung",
    backToApp: "Quay lại Tavrel",
  },
};
