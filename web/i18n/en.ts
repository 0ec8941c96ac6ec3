// The shared English texts; the other languages follow this structure exactly.

export const en = {
  common: {
    loading: "Loading...",
    language: "Language",
    privacyPolicy: "Privacy Policy",
    about: "About",
    download: "Download",
    english: "English",
    japanese: "Japanese",
    vietnamese: "Vietnamese",
  },
  auth: {
    errors: {
      invalid_credentials: "Invalid email or password.",
      account_locked:
        "Your account has been locked. Please contact an administrator for more information.",
      email_already_registered: "This email is already registered. Please use a different email.",
      account_previously_deleted:
        "This account was previously deleted. Please contact an administrator to restore it.",
      account_already_active:
        "This account is already active. Please sign in and delete it from your profile instead.",
      invalid_password: "Incorrect password.",
      admin_cannot_self_delete: "Admin accounts cannot delete themselves.",
      unsupported_image_type: "Unsupported image format. Please use jpeg, png, or webp.",
      avatar_too_large: "Image file is too large (max 5 MB).",
    },
    loginFailed: "Login failed. Please check your credentials.",
    notEnabled: "Your account is not enabled yet. Please contact an administrator.",
    deleteInstead: "Delete this account instead",
    registrationFailed: "Registration failed. Please try again.",
    fillEveryField: "Please fill in every field.",
    passwordTooShort: "Password must be at least 8 characters.",
    passwordsDoNotMatch: "Passwords do not match.",
    accountCreated:
      "Account created successfully. Please wait for an administrator to enable your account before signing in.",
    deleteThisAccount: "Delete this account",
    deletePendingFailed: "Could not delete this account. Please check your email and password.",
    accountDeletedBefore: "Account ",
    accountDeletedAfter: " has been deleted.",
    forgotPasswordSent:
      "If this email has an account, a new password has been sent to it. Please check your spam folder too.",
    forgotPasswordFailed: "Could not send the request. Please try again later.",
  },
  recording: {
    states: {
      idle: "Ready",
      connecting: "Connecting",
      recording: "Recording",
      paused: "Paused",
      finalizing: "Saving",
      done: "Done",
    },
    newMeetingName: "New customer meeting",
  },
};

/** The shape every language's shared catalogue has. */
export type Messages = typeof en;
