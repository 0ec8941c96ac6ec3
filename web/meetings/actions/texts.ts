// Texts of the meeting page's menu: export, rename, move, delete and share link.
import type { TextTable } from "@/i18n";

/** The texts of one language. */
export type ActionTexts = {
  menu: string;
  exportTranscript: string;
  rename: string;
  move: string;
  delete: string;
  shareLink: string;
  save: string;
  cancel: string;
  close: string;
  loading: string;
  exportFailed: string;
  /** Where the exported file went: saved at a path, started in a browser, or refused. */
  exportSaved(file: string): string;
  exportStarted(fileName: string): string;
  exportNotSaved(error: string): string;
  /** Headings the export puts before the transcript. */
  exportHeadings: { summary: string; important: string; transcript: string };
  renameTitle: string;
  meetingName: string;
  renameFailed: string;
  moveTitle: string;
  moveTarget: string;
  moveSubmit: string;
  noMoveTargets: string;
  moveComplete: string;
  movedTo(name: string): string;
  moveFailed: string;
  membersLoseAccess: string;
  documentsRemoved: string;
  summaryReset: string;
  deleteTitle: string;
  deleteConfirm: string;
  deleted: string;
  deleteFailed: string;
  shareTitle: string;
  shareOn: string;
  autoAccept: string;
  shareAddress: string;
  shareQr: string;
  enableFailed: string;
  disableFailed: string;
  changeFailed: string;
};

/** The menu's texts by language. */
export const actionTexts: TextTable<ActionTexts> = {
  en: {
    menu: "Meeting actions",
    exportTranscript: "Export transcript",
    rename: "Rename",
    move: "Move to project",
    delete: "Delete",
    shareLink: "Share link",
    save: "Save",
    cancel: "Cancel",
    close: "Close",
    loading: "Loading…",
    exportFailed: "Could not download transcript.",
    exportSaved: (file) => `Transcript saved to ${file}.`,
    exportStarted: (fileName) => `Downloading ${fileName}: your browser saves it to its downloads.`,
    exportNotSaved: (error) => `The transcript was not saved${error ? `: ${error}` : "."}`,
    exportHeadings: { summary: "Summary", important: "Important", transcript: "Transcript" },
    renameTitle: "Rename meeting",
    meetingName: "Meeting name",
    renameFailed: "Could not update meeting name.",
    moveTitle: "Move meeting",
    moveTarget: "Project",
    moveSubmit: "Move",
    noMoveTargets: "No other project can take this meeting.",
    moveComplete: "Move complete",
    movedTo: (name) => `The meeting was successfully moved to ${name}`,
    moveFailed: "Could not move meeting.",
    membersLoseAccess:
      "Members without access to the destination will lose access to this meeting.",
    documentsRemoved: "These source project documents will be removed:",
    summaryReset: "The summary will be reset because it uses source project documents.",
    deleteTitle: "Delete meeting",
    deleteConfirm: "Are you sure you want to delete this meeting?",
    deleted: "Meeting deleted.",
    deleteFailed: "Could not delete meeting.",
    shareTitle: "Share link",
    shareOn: "Share this meeting by link",
    autoAccept: "Let guests in without asking",
    shareAddress: "Share address",
    shareQr: "QR code of the share address",
    enableFailed: "Could not enable meeting share.",
    disableFailed: "Could not disable meeting share.",
    changeFailed: "Could not update meeting share.",
  },
  ja: {
    menu: "会議の操作",
    exportTranscript: "文字起こしをエクスポート",
    rename: "名前を変更",
    move: "プロジェクトへ移動",
    delete: "削除",
    shareLink: "共有リンク",
    save: "保存",
    cancel: "キャンセル",
    close: "閉じる",
    loading: "読み込み中…",
    exportFailed: "文字起こしをダウンロードできませんでした。",
    exportSaved: (file) => `文字起こしを ${file} に保存しました。`,
    exportStarted: (fileName) =>
      `${fileName} をダウンロードしています。ブラウザーのダウンロード先に保存されます。`,
    exportNotSaved: (error) => `文字起こしを保存できませんでした${error ? `：${error}` : "。"}`,
    exportHeadings: { summary: "要約", important: "重要", transcript: "文字起こし" },
    renameTitle: "会議の名前を変更",
    meetingName: "会議名",
    renameFailed: "会議名を更新できませんでした。",
    moveTitle: "会議を移動",
    moveTarget: "プロジェクト",
    moveSubmit: "移動",
    noMoveTargets: "この会議を移動できるプロジェクトはありません。",
    moveComplete: "移動が完了しました",
    movedTo: (name) => `会議を ${name} に移動しました`,
    moveFailed: "会議を移動できませんでした。",
    membersLoseAccess: "移動先にアクセスできないメンバーは、この会議にアクセスできなくなります。",
    documentsRemoved: "移動元プロジェクトの次の資料は削除されます:",
    summaryReset: "要約は移動元プロジェクトの資料を使っているため、リセットされます。",
    deleteTitle: "会議を削除",
    deleteConfirm: "この会議を削除してもよろしいですか？",
    deleted: "会議を削除しました。",
    deleteFailed: "会議を削除できませんでした。",
    shareTitle: "共有リンク",
    shareOn: "リンクでこの会議を共有",
    autoAccept: "ゲストを確認なしで入室させる",
    shareAddress: "共有アドレス",
    shareQr: "共有アドレスの QR コード",
    enableFailed: "会議の共有を有効にできませんでした。",
    disableFailed: "会議の共有を無効にできませんでした。",
    changeFailed: "会議の共有設定を更新できませんでした。",
  },
  vi: {
    menu: "Thao tác cuộc họp",
    exportTranscript: "Xuất bản ghi",
    rename: "Đổi tên",
    move: "Chuyển sang dự án",
    delete: "Xóa",
    shareLink: "Liên kết chia sẻ",
    save: "Lưu",
    cancel: "Hủy",
    close: "Đóng",
    loading: "Đang tải…",
    exportFailed: "Không thể tải bản ghi xuống.",
    exportSaved: (file) => `Đã lưu bản ghi vào ${file}.`,
    exportStarted: (fileName) =>
      `Đang tải ${fileName} xuống: trình duyệt sẽ lưu vào thư mục tải xuống.`,
    exportNotSaved: (error) => `Không lưu được bản ghi${error ? `: ${error}` : "."}`,
    exportHeadings: { summary: "Tóm tắt", important: "Quan trọng", transcript: "Bản ghi" },
    renameTitle: "Đổi tên cuộc họp",
    meetingName: "Tên cuộc họp",
    renameFailed: "Không thể cập nhật tên cuộc họp.",
    moveTitle: "Chuyển cuộc họp",
    moveTarget: "Dự án",
    moveSubmit: "Chuyển",
    noMoveTargets: "Không có dự án nào khác nhận được cuộc họp này.",
    moveComplete: "Đã chuyển xong",
    movedTo: (name) => `Cuộc họp đã được chuyển sang ${name}`,
    moveFailed: "Không thể chuyển cuộc họp.",
    membersLoseAccess:
      "Thành viên không có quyền truy cập nơi đến sẽ mất quyền truy cập cuộc họp này.",
    documentsRemoved: "Các tài liệu sau của dự án nguồn sẽ bị xóa:",
    summaryReset: "Bản tóm tắt sẽ được đặt lại vì nó dùng tài liệu của dự án nguồn.",
    deleteTitle: "Xóa cuộc họp",
    deleteConfirm: "Bạn có chắc muốn xóa cuộc họp này không?",
    deleted: "Đã xóa cuộc họp.",
    deleteFailed: "Không thể xóa cuộc họp.",
    shareTitle: "Liên kết chia sẻ",
    shareOn: "Chia sẻ cuộc họp này bằng liên kết",
    autoAccept: "Cho khách vào mà không cần hỏi",
    shareAddress: "Địa chỉ chia sẻ",
    shareQr: "Mã QR của địa chỉ chia sẻ",
    enableFailed: "Không thể bật chia sẻ cuộc họp.",
    disableFailed: "Không thể tắt chia sẻ cuộc họp.",
    changeFailed: "Không thể cập nhật chia sẻ cuộc họp.",
  },
};
