// Texts of the project's documents tab.
import type { TextTable } from "@/i18n";
import type { IngestionStatus } from "@/api/projectDocuments";

/** The documents tab's texts in one language. */
export type DocumentTexts = {
  title: string;
  chooseFiles: string;
  dropHint: string;
  acceptedHint: string;
  unsupported(names: string[]): string;
  replacing(names: string[]): string;
  queued: string;
  uploading(name: string): string;
  uploadFailed(name: string): string;
  loadFailed: string;
  empty: string;
  statuses: Record<IngestionStatus, string>;
  failedBecause(reason: string): string;
  description: string;
  editDescription(name: string): string;
  saveDescription: string;
  cancel: string;
  descriptionFailed: string;
  download(name: string): string;
  downloadFailed: string;
  delete(name: string): string;
  deleteTitle: string;
  deleteConfirm(name: string): string;
  deleteFailed: string;
  deleteLabel: string;
};

const list = (names: string[]) => names.join(", ");

/** The documents tab's texts by language. */
export const documentTexts: TextTable<DocumentTexts> = {
  en: {
    title: "Documents",
    chooseFiles: "Choose files",
    dropHint: "or drop files here",
    acceptedHint: "PDF, Word, Excel, PowerPoint, images, text and source code",
    unsupported: (names) =>
      `Unsupported document format: ${list(names)}. Please choose PDF, Word, Excel, PowerPoint, image, text, or source-code files.`,
    replacing: (names) => `Existing document will be updated: ${list(names)}`,
    queued:
      "Document knowledge update queued. The project assistant will refresh in about 10 seconds.",
    uploading: (name) => `Uploading ${name}…`,
    uploadFailed: (name) => `Could not upload ${name}.`,
    loadFailed: "Could not load the documents.",
    empty: "No documents yet.",
    statuses: {
      pending: "Pending",
      processing: "Processing",
      done: "Done",
      failed: "Failed",
    },
    failedBecause: (reason) => `Failed: ${reason}`,
    description: "Description",
    editDescription: (name) => `Edit the description of ${name}`,
    saveDescription: "Save",
    cancel: "Cancel",
    descriptionFailed: "Could not save the description.",
    download: (name) => `Download ${name}`,
    downloadFailed: "Could not download the document.",
    delete: (name) => `Delete ${name}`,
    deleteTitle: "Delete document",
    deleteConfirm: (name) => `Delete the document "${name}"? This cannot be undone.`,
    deleteFailed: "Could not delete the document.",
    deleteLabel: "Delete",
  },
  ja: {
    title: "ドキュメント",
    chooseFiles: "ファイルを選択",
    dropHint: "またはここにファイルをドロップ",
    acceptedHint: "PDF、Word、Excel、PowerPoint、画像、テキスト、ソースコード",
    unsupported: (names) =>
      `対応していないドキュメント形式です: ${list(names)}。PDF、Word、Excel、PowerPoint、画像、テキスト、ソースコードのファイルを選択してください。`,
    replacing: (names) => `既存のドキュメントが更新されます: ${list(names)}`,
    queued:
      "ドキュメントの知識更新をキューに追加しました。プロジェクトアシスタントは約10秒後に更新されます。",
    uploading: (name) => `${name} をアップロード中…`,
    uploadFailed: (name) => `${name} をアップロードできませんでした。`,
    loadFailed: "ドキュメントを読み込めませんでした。",
    empty: "ドキュメントはまだありません。",
    statuses: {
      pending: "待機中",
      processing: "処理中",
      done: "完了",
      failed: "失敗",
    },
    failedBecause: (reason) => `失敗: ${reason}`,
    description: "説明",
    editDescription: (name) => `${name} の説明を編集`,
    saveDescription: "保存",
    cancel: "キャンセル",
    descriptionFailed: "説明を保存できませんでした。",
    download: (name) => `${name} をダウンロード`,
    downloadFailed: "ドキュメントをダウンロードできませんでした。",
    delete: (name) => `${name} を削除`,
    deleteTitle: "ドキュメントを削除",
    deleteConfirm: (name) => `ドキュメント「${name}」を削除しますか？元に戻せません。`,
    deleteFailed: "ドキュメントを削除できませんでした。",
    deleteLabel: "削除",
  },
  vi: {
    title: "Tài liệu",
    chooseFiles: "Chọn tệp",
    dropHint: "hoặc thả tệp vào đây",
    acceptedHint: "PDF, Word, Excel, PowerPoint, hình ảnh, văn bản và mã nguồn",
    unsupported: (names) =>
      `Định dạng tài liệu không được hỗ trợ: ${list(names)}. Vui lòng chọn tệp PDF, Word, Excel, PowerPoint, hình ảnh, văn bản hoặc mã nguồn.`,
    replacing: (names) => `Tài liệu hiện có sẽ được cập nhật: ${list(names)}`,
    queued: "Đã xếp hàng cập nhật kiến thức tài liệu. Trợ lý dự án sẽ làm mới sau khoảng 10 giây.",
    uploading: (name) => `Đang tải lên ${name}…`,
    uploadFailed: (name) => `Không thể tải lên ${name}.`,
    loadFailed: "Không thể tải danh sách tài liệu.",
    empty: "Chưa có tài liệu nào.",
    statuses: {
      pending: "Đang chờ",
      processing: "Đang xử lý",
      done: "Hoàn tất",
      failed: "Thất bại",
    },
    failedBecause: (reason) => `Thất bại: ${reason}`,
    description: "Mô tả",
    editDescription: (name) => `Sửa mô tả của ${name}`,
    saveDescription: "Lưu",
    cancel: "Hủy",
    descriptionFailed: "Không thể lưu mô tả.",
    download: (name) => `Tải xuống ${name}`,
    downloadFailed: "Không thể tải xuống tài liệu.",
    delete: (name) => `Xóa ${name}`,
    deleteTitle: "Xóa tài liệu",
    deleteConfirm: (name) => `Xóa tài liệu "${name}"? Không thể hoàn tác.`,
    deleteFailed: "Không thể xóa tài liệu.",
    deleteLabel: "Xóa",
  },
};
