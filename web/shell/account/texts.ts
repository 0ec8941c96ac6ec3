// Labels of the account pages in the three interface languages. The messages the backend's error
// codes map to live in the shared catalogue (`auth`).
import type { TextTable } from "@/i18n";

/** The account pages' labels. */
export type AccountTexts = {
  productName: string;
  email: string;
  password: string;
  name: string;
  confirmPassword: string;
  signInTitle: string;
  signInSubtitle: string;
  signIn: string;
  signingIn: string;
  forgotPassword: string;
  noAccount: string;
  requestAccount: string;
  registerTitle: string;
  registerSubtitle: string;
  register: string;
  registering: string;
  haveAccount: string;
  backToSignIn: string;
  forgotTitle: string;
  forgotSubtitle: string;
  sendNewPassword: string;
  sending: string;
  deleteTitle: string;
  deleteSubtitle: string;
  deleteAccount: string;
  deleting: string;
};

/** Account page labels in every offered language. */
export const accountTexts: TextTable<AccountTexts> = {
  en: {
    productName: "Tavrel",
    email: "Email address",
    password: "Password",
    name: "Name",
    confirmPassword: "Confirm password",
    signInTitle: "Sign in to Tavrel",
    signInSubtitle: "Welcome back. Sign in to continue to your projects.",
    signIn: "Sign in",
    signingIn: "Signing in...",
    forgotPassword: "Forgot password?",
    noAccount: "No account yet?",
    requestAccount: "Request an account",
    registerTitle: "Request an account",
    registerSubtitle: "An administrator enables new accounts before they can sign in.",
    register: "Create account",
    registering: "Creating account...",
    haveAccount: "Already have an account?",
    backToSignIn: "Back to sign in",
    forgotTitle: "Forgot your password?",
    forgotSubtitle: "Enter your email address and we will send you a new password.",
    sendNewPassword: "Send a new password",
    sending: "Sending...",
    deleteTitle: "Delete a pending account",
    deleteSubtitle:
      "Delete an account that has been requested but not enabled yet. This cannot be undone.",
    deleteAccount: "Delete account",
    deleting: "Deleting...",
  },
  ja: {
    productName: "Tavrel",
    email: "メールアドレス",
    password: "パスワード",
    name: "名前",
    confirmPassword: "パスワード（確認）",
    signInTitle: "Tavrel にサインイン",
    signInSubtitle: "おかえりなさい。サインインしてプロジェクトに進みましょう。",
    signIn: "サインイン",
    signingIn: "サインイン中...",
    forgotPassword: "パスワードをお忘れですか？",
    noAccount: "アカウントをお持ちでないですか？",
    requestAccount: "アカウントを申請",
    registerTitle: "アカウントを申請",
    registerSubtitle: "新しいアカウントは管理者が有効にするとサインインできるようになります。",
    register: "アカウントを作成",
    registering: "作成中...",
    haveAccount: "すでにアカウントをお持ちですか？",
    backToSignIn: "サインインに戻る",
    forgotTitle: "パスワードをお忘れですか？",
    forgotSubtitle: "メールアドレスを入力すると、新しいパスワードをお送りします。",
    sendNewPassword: "新しいパスワードを送信",
    sending: "送信中...",
    deleteTitle: "申請中のアカウントを削除",
    deleteSubtitle: "申請済みでまだ有効になっていないアカウントを削除します。元に戻せません。",
    deleteAccount: "アカウントを削除",
    deleting: "削除中...",
  },
  vi: {
    productName: "Tavrel",
    email: "Địa chỉ email",
    password: "Mật khẩu",
    name: "Tên",
    confirmPassword: "Xác nhận mật khẩu",
    signInTitle: "Đăng nhập Tavrel",
    signInSubtitle: "Chào mừng trở lại. Đăng nhập để tiếp tục với các dự án của bạn.",
    signIn: "Đăng nhập",
    signingIn: "Đang đăng nhập...",
    forgotPassword: "Quên mật khẩu?",
    noAccount: "Chưa có tài khoản?",
    requestAccount: "Đăng ký tài khoản",
    registerTitle: "Đăng ký tài khoản",
    registerSubtitle: "Quản trị viên cần kích hoạt tài khoản mới trước khi bạn có thể đăng nhập.",
    register: "Tạo tài khoản",
    registering: "Đang tạo tài khoản...",
    haveAccount: "Đã có tài khoản?",
    backToSignIn: "Quay lại đăng nhập",
    forgotTitle: "Quên mật khẩu?",
    forgotSubtitle: "Nhập địa chỉ email, chúng tôi sẽ gửi cho bạn mật khẩu mới.",
    sendNewPassword: "Gửi mật khẩu mới",
    sending: "Đang gửi...",
    deleteTitle: "Xóa tài khoản đang chờ duyệt",
    deleteSubtitle:
      "Xóa tài khoản đã đăng ký nhưng chưa được kích hoạt. Thao tác này không thể hoàn tác.",
    deleteAccount: "Xóa tài khoản",
    deleting: "Đang xóa...",
  },
};
