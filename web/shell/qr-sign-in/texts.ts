// Texts of the "My QR" dialog in the three interface languages.
import type { TextTable } from "@/i18n";

/** The dialog's texts. */
export type QrTexts = {
  title: string;
  intro: string;
  expiresIn: (seconds: number) => string;
  regenerate: string;
  createFailed: string;
  pendingTitle: string;
  device: string;
  ipAddress: string;
  warning: string;
  allow: string;
  reject: string;
  close: string;
  loading: string;
  qrAlt: string;
};

/** "My QR" in every offered language. */
export const qrTexts: TextTable<QrTexts> = {
  en: {
    title: "My QR",
    intro:
      "Scan this code on the login page of another device to sign in to your account. The code expires in 2 minutes and works once.",
    expiresIn: (seconds) => `Expires in ${seconds}s`,
    regenerate: "Regenerate code",
    createFailed: "Could not create the QR code. Please try again.",
    pendingTitle: "A device wants to sign in to your account",
    device: "Device",
    ipAddress: "IP address",
    warning: "Only allow this if you just scanned the code yourself.",
    allow: "Allow",
    reject: "Reject",
    close: "Close",
    loading: "Creating code...",
    qrAlt: "Sign-in QR code",
  },
  ja: {
    title: "マイQR",
    intro:
      "別のデバイスのログイン画面でこのコードを読み取ると、あなたのアカウントでサインインできます。コードの有効期限は2分で、1回だけ使えます。",
    expiresIn: (seconds) => `残り ${seconds} 秒`,
    regenerate: "コードを再生成",
    createFailed: "QRコードを作成できませんでした。もう一度お試しください。",
    pendingTitle: "デバイスがあなたのアカウントへのサインインを求めています",
    device: "デバイス",
    ipAddress: "IPアドレス",
    warning: "ご自身が今コードを読み取った場合にのみ許可してください。",
    allow: "許可",
    reject: "拒否",
    close: "閉じる",
    loading: "コードを作成中...",
    qrAlt: "サインイン用QRコード",
  },
  vi: {
    title: "QR của tôi",
    intro:
      "Quét mã này trên trang đăng nhập của thiết bị khác để đăng nhập vào tài khoản của bạn. Mã hết hạn sau 2 phút và chỉ dùng được một lần.",
    expiresIn: (seconds) => `Hết hạn sau ${seconds}s`,
    regenerate: "Tạo mã mới",
    createFailed: "Không thể tạo mã QR. Vui lòng thử lại.",
    pendingTitle: "Một thiết bị muốn đăng nhập vào tài khoản của bạn",
    device: "Thiết bị",
    ipAddress: "Địa chỉ IP",
    warning: "Chỉ cho phép nếu chính bạn vừa quét mã.",
    allow: "Cho phép",
    reject: "Từ chối",
    close: "Đóng",
    loading: "Đang tạo mã...",
    qrAlt: "Mã QR đăng nhập",
  },
};
