import type { Messages } from "./en";

export const ja: Messages = {
  common: {
    loading: "読み込み中...",
    language: "言語",
    privacyPolicy: "プライバシーポリシー",
    about: "概要",
    download: "ダウンロード",
    english: "英語",
    japanese: "日本語",
    vietnamese: "ベトナム語",
  },
  auth: {
    errors: {
      invalid_credentials: "メールアドレスまたはパスワードが正しくありません。",
      account_locked: "アカウントはロックされています。詳しくは管理者にお問い合わせください。",
      email_already_registered:
        "このメールアドレスは既に登録されています。別のメールアドレスを使用してください。",
      account_previously_deleted:
        "このアカウントは以前に削除されています。復元するには管理者にお問い合わせください。",
      account_already_active:
        "このアカウントは既に有効です。サインインしてプロフィールから削除してください。",
      invalid_password: "パスワードが正しくありません。",
      admin_cannot_self_delete: "管理者アカウントは自分自身を削除できません。",
      unsupported_image_type:
        "対応していない画像形式です。jpeg、png、webp のいずれかを使用してください。",
      avatar_too_large: "画像ファイルが大きすぎます（最大 5 MB）。",
    },
    loginFailed: "ログインに失敗しました。入力内容を確認してください。",
    notEnabled: "アカウントはまだ有効になっていません。管理者にお問い合わせください。",
    deleteInstead: "代わりにこのアカウントを削除する",
    registrationFailed: "登録に失敗しました。もう一度お試しください。",
    fillEveryField: "すべての項目を入力してください。",
    passwordTooShort: "パスワードは 8 文字以上にしてください。",
    passwordsDoNotMatch: "パスワードが一致しません。",
    accountCreated:
      "アカウントを作成しました。サインインする前に、管理者がアカウントを有効にするまでお待ちください。",
    deleteThisAccount: "このアカウントを削除する",
    deletePendingFailed:
      "このアカウントを削除できませんでした。メールアドレスとパスワードを確認してください。",
    accountDeletedBefore: "アカウント ",
    accountDeletedAfter: " を削除しました。",
    forgotPasswordSent:
      "このメールアドレスのアカウントがある場合、新しいパスワードを送信しました。迷惑メールフォルダもご確認ください。",
    forgotPasswordFailed: "リクエストを送信できませんでした。後でもう一度お試しください。",
  },
  recording: {
    states: {
      idle: "準備完了",
      connecting: "接続中",
      recording: "録音中",
      paused: "一時停止",
      finalizing: "保存中",
      done: "完了",
    },
    newMeetingName: "新しい顧客ミーティング",
  },
};
