// The texts of the profile, member profile and history pages in the three interface languages.
import type { TextTable } from "@/i18n";

/** Every text of the account pages. */
export type AccountTexts = {
  profileTitle: string;
  passwordTitle: string;
  deleteTitle: string;
  navInformation: string;
  navChangePassword: string;
  tabs: { info: string; password: string; delete: string };
  name: string;
  email: string;
  emailHint: string;
  avatar: string;
  avatarHint: string;
  chooseAvatar: string;
  uploading: string;
  role: string;
  administrator: string;
  member: string;
  company: string;
  noCompany: string;
  joined: string;
  notAvailable: string;
  saveChanges: string;
  saving: string;
  nameRequired: string;
  profileUpdated: string;
  profileFailed: string;
  currentPassword: string;
  newPassword: string;
  confirmPassword: string;
  checklist: { currentEntered: string; longEnough: string; matches: string };
  checklistMet: string;
  checklistOpen: string;
  problems: { currentMissing: string; tooShort: string; mismatch: string };
  updatePassword: string;
  updatingPassword: string;
  passwordUpdated: string;
  passwordFailed: string;
  deleteWarning: string;
  deletePassword: string;
  deletePasswordRequired: string;
  deleteAccount: string;
  deleting: string;
  deleteFailed: string;
  memberTitle: string;
  userId: string;
  accessMode: string;
  viewOnly: string;
  viewOnlyHint: string;
  memberNotFound: string;
  loading: string;
  historyTitle: string;
  historySearch: string;
  search: string;
  clearSearch: string;
  historyEmpty: string;
  historyFailed: string;
  project: string;
  unknownUser: string;
  system: string;
  previousPage: string;
  nextPage: string;
  pageOf(page: number, pages: number): string;
};

export const accountTexts: TextTable<AccountTexts> = {
  en: {
    profileTitle: "Profile",
    passwordTitle: "Change password",
    deleteTitle: "Delete account",
    navInformation: "Information",
    navChangePassword: "Change password",
    tabs: { info: "Information", password: "Password", delete: "Delete account" },
    name: "Name",
    email: "Email",
    emailHint: "Email is tied to sign in and cannot be edited here.",
    avatar: "Avatar",
    avatarHint: "Upload a jpeg, png, or webp file.",
    chooseAvatar: "Choose picture",
    uploading: "Uploading...",
    role: "Role",
    administrator: "Administrator",
    member: "Member",
    company: "Company",
    noCompany: "No company",
    joined: "Joined",
    notAvailable: "Not available",
    saveChanges: "Save changes",
    saving: "Saving...",
    nameRequired: "Enter your name.",
    profileUpdated: "Profile updated successfully.",
    profileFailed: "Could not update profile. Please try again.",
    currentPassword: "Current password",
    newPassword: "New password",
    confirmPassword: "Confirm new password",
    checklist: {
      currentEntered: "Current password entered",
      longEnough: "At least 8 characters",
      matches: "New passwords match",
    },
    checklistMet: "done",
    checklistOpen: "not yet",
    problems: {
      currentMissing: "Enter your current password first.",
      tooShort: "New password must contain at least 8 characters.",
      mismatch: "New password and confirmation do not match.",
    },
    updatePassword: "Update password",
    updatingPassword: "Updating...",
    passwordUpdated: "Password updated successfully.",
    passwordFailed: "Could not update password. Please try again.",
    deleteWarning:
      "Deleting your account signs you out and removes your access to every project. This cannot be undone.",
    deletePassword: "Password",
    deletePasswordRequired: "Enter your password to confirm.",
    deleteAccount: "Delete account",
    deleting: "Deleting...",
    deleteFailed: "Could not delete your account. Please try again.",
    memberTitle: "Member profile",
    userId: "User ID",
    accessMode: "Access",
    viewOnly: "View only",
    viewOnlyHint: "Only the profile owner can edit this information.",
    memberNotFound: "This member profile could not be found.",
    loading: "Loading...",
    historyTitle: "History",
    historySearch: "Search history",
    search: "Search",
    clearSearch: "Clear search",
    historyEmpty: "No activity yet.",
    historyFailed: "Could not load history.",
    project: "Project",
    unknownUser: "Unknown user",
    system: "System",
    previousPage: "Previous",
    nextPage: "Next",
    pageOf: (page, pages) => `Page ${page} of ${pages}`,
  },
  ja: {
    profileTitle: "プロフィール",
    passwordTitle: "パスワードの変更",
    deleteTitle: "アカウントの削除",
    navInformation: "基本情報",
    navChangePassword: "パスワードの変更",
    tabs: { info: "基本情報", password: "パスワード", delete: "アカウントの削除" },
    name: "名前",
    email: "メールアドレス",
    emailHint: "メールアドレスはサインインに使われるため、ここでは変更できません。",
    avatar: "アバター",
    avatarHint: "jpeg、png、webp のファイルをアップロードしてください。",
    chooseAvatar: "画像を選択",
    uploading: "アップロード中...",
    role: "役割",
    administrator: "管理者",
    member: "メンバー",
    company: "会社",
    noCompany: "会社なし",
    joined: "登録日",
    notAvailable: "不明",
    saveChanges: "変更を保存",
    saving: "保存中...",
    nameRequired: "名前を入力してください。",
    profileUpdated: "プロフィールを更新しました。",
    profileFailed: "プロフィールを更新できませんでした。もう一度お試しください。",
    currentPassword: "現在のパスワード",
    newPassword: "新しいパスワード",
    confirmPassword: "新しいパスワード(確認)",
    checklist: {
      currentEntered: "現在のパスワードを入力済み",
      longEnough: "8 文字以上",
      matches: "新しいパスワードが一致",
    },
    checklistMet: "完了",
    checklistOpen: "未完了",
    problems: {
      currentMissing: "まず現在のパスワードを入力してください。",
      tooShort: "新しいパスワードは 8 文字以上にしてください。",
      mismatch: "新しいパスワードと確認用のパスワードが一致しません。",
    },
    updatePassword: "パスワードを更新",
    updatingPassword: "更新中...",
    passwordUpdated: "パスワードを更新しました。",
    passwordFailed: "パスワードを更新できませんでした。もう一度お試しください。",
    deleteWarning:
      "アカウントを削除するとサインアウトし、すべてのプロジェクトにアクセスできなくなります。この操作は元に戻せません。",
    deletePassword: "パスワード",
    deletePasswordRequired: "確認のためパスワードを入力してください。",
    deleteAccount: "アカウントを削除",
    deleting: "削除中...",
    deleteFailed: "アカウントを削除できませんでした。もう一度お試しください。",
    memberTitle: "メンバーのプロフィール",
    userId: "ユーザー ID",
    accessMode: "アクセス",
    viewOnly: "閲覧のみ",
    viewOnlyHint: "この情報を編集できるのはプロフィールの本人だけです。",
    memberNotFound: "このメンバーのプロフィールが見つかりませんでした。",
    loading: "読み込み中...",
    historyTitle: "履歴",
    historySearch: "履歴を検索",
    search: "検索",
    clearSearch: "検索をクリア",
    historyEmpty: "まだアクティビティはありません。",
    historyFailed: "履歴を読み込めませんでした。",
    project: "プロジェクト",
    unknownUser: "不明なユーザー",
    system: "システム",
    previousPage: "前へ",
    nextPage: "次へ",
    pageOf: (page, pages) => `${pages} ページ中 ${page} ページ`,
  },
  vi: {
    profileTitle: "Hồ sơ",
    passwordTitle: "Đổi mật khẩu",
    deleteTitle: "Xóa tài khoản",
    navInformation: "Thông tin",
    navChangePassword: "Đổi mật khẩu",
    tabs: { info: "Thông tin", password: "Mật khẩu", delete: "Xóa tài khoản" },
    name: "Tên",
    email: "Email",
    emailHint: "Email gắn với việc đăng nhập nên không thể sửa ở đây.",
    avatar: "Ảnh đại diện",
    avatarHint: "Tải lên tệp jpeg, png hoặc webp.",
    chooseAvatar: "Chọn ảnh",
    uploading: "Đang tải lên...",
    role: "Vai trò",
    administrator: "Quản trị viên",
    member: "Thành viên",
    company: "Công ty",
    noCompany: "Không có công ty",
    joined: "Ngày tham gia",
    notAvailable: "Không có",
    saveChanges: "Lưu thay đổi",
    saving: "Đang lưu...",
    nameRequired: "Hãy nhập tên của bạn.",
    profileUpdated: "Đã cập nhật hồ sơ.",
    profileFailed: "Không thể cập nhật hồ sơ. Vui lòng thử lại.",
    currentPassword: "Mật khẩu hiện tại",
    newPassword: "Mật khẩu mới",
    confirmPassword: "Xác nhận mật khẩu mới",
    checklist: {
      currentEntered: "Đã nhập mật khẩu hiện tại",
      longEnough: "Ít nhất 8 ký tự",
      matches: "Mật khẩu mới khớp nhau",
    },
    checklistMet: "đạt",
    checklistOpen: "chưa đạt",
    problems: {
      currentMissing: "Hãy nhập mật khẩu hiện tại trước.",
      tooShort: "Mật khẩu mới phải có ít nhất 8 ký tự.",
      mismatch: "Mật khẩu mới và mật khẩu xác nhận không khớp.",
    },
    updatePassword: "Cập nhật mật khẩu",
    updatingPassword: "Đang cập nhật...",
    passwordUpdated: "Đã cập nhật mật khẩu.",
    passwordFailed: "Không thể cập nhật mật khẩu. Vui lòng thử lại.",
    deleteWarning:
      "Xóa tài khoản sẽ đăng xuất bạn và gỡ quyền truy cập của bạn vào mọi dự án. Không thể hoàn tác.",
    deletePassword: "Mật khẩu",
    deletePasswordRequired: "Hãy nhập mật khẩu để xác nhận.",
    deleteAccount: "Xóa tài khoản",
    deleting: "Đang xóa...",
    deleteFailed: "Không thể xóa tài khoản của bạn. Vui lòng thử lại.",
    memberTitle: "Hồ sơ thành viên",
    userId: "ID người dùng",
    accessMode: "Quyền truy cập",
    viewOnly: "Chỉ xem",
    viewOnlyHint: "Chỉ chủ hồ sơ mới có thể sửa thông tin này.",
    memberNotFound: "Không tìm thấy hồ sơ thành viên này.",
    loading: "Đang tải...",
    historyTitle: "Lịch sử",
    historySearch: "Tìm trong lịch sử",
    search: "Tìm",
    clearSearch: "Xóa tìm kiếm",
    historyEmpty: "Chưa có hoạt động nào.",
    historyFailed: "Không thể tải lịch sử.",
    project: "Dự án",
    unknownUser: "Người dùng không xác định",
    system: "Hệ thống",
    previousPage: "Trước",
    nextPage: "Sau",
    pageOf: (page, pages) => `Trang ${page} / ${pages}`,
  },
};
