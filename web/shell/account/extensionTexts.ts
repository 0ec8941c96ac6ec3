// Texts of the extension consent page. The page speaks Vietnamese, the extension's language,
// except the two field labels.

/** Every text of "/extension/authorize". */
export const extensionTexts = {
  invalidTitle: "Yêu cầu OAuth không hợp lệ",
  invalidBody:
    "Redirect URI, PKCE challenge hoặc state bị thiếu. Hãy bắt đầu lại từ Tavrel Extension.",
  question: "Cho phép extension kết nối Tavrel?",
  explanation: "Tavrel Extension sẽ có thể truy cập Tavrel thay mặt tài khoản này.",
  signedInAs: "Đang đăng nhập với",
  allow: "Cho phép",
  otherAccount: "Dùng tài khoản khác",
  currentAccount: "Dùng tài khoản hiện tại",
  cancel: "Hủy",
  working: "Đang xử lý...",
  loading: "Đang tải...",
  failed: "Không thể cấp quyền. Kiểm tra tài khoản và thử lại.",
  email: "Email address",
  password: "Password",
} as const;
