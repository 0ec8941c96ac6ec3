import type { Messages } from "./en";

export const vi: Messages = {
  common: {
    loading: "Đang tải...",
    language: "Ngôn ngữ",
    privacyPolicy: "Chính sách bảo mật",
    about: "Giới thiệu",
    download: "Tải xuống",
    english: "Tiếng Anh",
    japanese: "Tiếng Nhật",
    vietnamese: "Tiếng Việt",
  },
  auth: {
    errors: {
      invalid_credentials: "Email hoặc mật khẩu không đúng.",
      account_locked: "Tài khoản của bạn đã bị khóa. Vui lòng liên hệ quản trị viên để biết thêm.",
      email_already_registered: "Email này đã được đăng ký. Vui lòng dùng email khác.",
      account_previously_deleted:
        "Tài khoản này đã bị xóa trước đó. Vui lòng liên hệ quản trị viên để khôi phục.",
      account_already_active:
        "Tài khoản này đã được kích hoạt. Vui lòng đăng nhập và xóa tài khoản trong hồ sơ.",
      invalid_password: "Mật khẩu không đúng.",
      admin_cannot_self_delete: "Tài khoản quản trị không thể tự xóa.",
      unsupported_image_type: "Định dạng ảnh không được hỗ trợ. Vui lòng dùng jpeg, png hoặc webp.",
      avatar_too_large: "Tệp ảnh quá lớn (tối đa 5 MB).",
    },
    loginFailed: "Đăng nhập thất bại. Vui lòng kiểm tra thông tin đăng nhập.",
    notEnabled: "Tài khoản của bạn chưa được kích hoạt. Vui lòng liên hệ quản trị viên.",
    deleteInstead: "Xóa tài khoản này",
    registrationFailed: "Đăng ký thất bại. Vui lòng thử lại.",
    fillEveryField: "Vui lòng điền đầy đủ các trường.",
    passwordTooShort: "Mật khẩu phải có ít nhất 8 ký tự.",
    passwordsDoNotMatch: "Mật khẩu không khớp.",
    accountCreated:
      "Tạo tài khoản thành công. Vui lòng chờ quản trị viên kích hoạt tài khoản trước khi đăng nhập.",
    deleteThisAccount: "Xóa tài khoản này",
    deletePendingFailed: "Không thể xóa tài khoản này. Vui lòng kiểm tra email và mật khẩu.",
    accountDeletedBefore: "Tài khoản ",
    accountDeletedAfter: " đã được xóa.",
    forgotPasswordSent:
      "Nếu email này có tài khoản, mật khẩu mới đã được gửi đến. Vui lòng kiểm tra cả thư mục spam.",
    forgotPasswordFailed: "Không gửi được yêu cầu. Vui lòng thử lại sau.",
  },
  recording: {
    states: {
      idle: "Sẵn sàng",
      connecting: "Đang kết nối",
      recording: "Đang ghi",
      paused: "Tạm dừng",
      finalizing: "Đang lưu",
      done: "Hoàn tất",
    },
    newMeetingName: "Cuộc họp khách hàng mới",
  },
};
