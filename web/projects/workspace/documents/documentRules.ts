// The documents tab's rules: which files it uploads, which of them replace a document, and when
// the list is read again.
import type { IngestionStatus, ProjectDocument } from "@/api/projectDocuments";

/** The extensions the tab uploads, lower case. */
export const acceptedExtensions = [
  "txt", "md", "markdown", "json", "jsonl", "sql", "csv", "tsv", "log", "py", "js", "jsx", "ts",
  "tsx", "html", "htm", "css", "xml", "yaml", "yml", "toml", "ini", "env", "pdf", "docx", "pptx",
  "xlsx", "png", "jpg", "jpeg", "webp", "tif", "tiff", "bmp",
] as const; // prettier-ignore

/** The file picker's `accept` list. */
export const acceptAttribute = acceptedExtensions.map((extension) => `.${extension}`).join(",");

/** How often the list is read again while a document is being ingested. */
export const ingestionRefreshMs = 3000;

function extensionOf(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
}

/** True when the tab uploads a file called `name`. */
export function isAcceptedName(name: string): boolean {
  return (acceptedExtensions as readonly string[]).includes(extensionOf(name));
}

/** What a choice or drop of files becomes: the uploads, and the names to tell the user of. */
export type UploadPlan = {
  /** Sent one request each, in the order chosen. */
  uploads: File[];
  /** Refused by their extension; nothing is sent for them. */
  refused: string[];
  /** Accepted files named like an existing document, which they replace. */
  replacing: string[];
};

/** Splits `files` into uploads and refusals, and names the uploads that replace a document. */
export function planUploads(
  files: readonly File[],
  existing: readonly ProjectDocument[],
): UploadPlan {
  const names = new Set(existing.map((document) => document.name));
  const uploads = files.filter((file) => isAcceptedName(file.name));
  return {
    uploads,
    refused: files.filter((file) => !isAcceptedName(file.name)).map((file) => file.name),
    replacing: uploads.filter((file) => names.has(file.name)).map((file) => file.name),
  };
}

const stillIngesting: readonly (IngestionStatus | string)[] = ["pending", "processing"];
const stillIndexing: readonly string[] = ["queued", "processing"];

/** True while any document is still being read or indexed: the list is then refreshed. */
export function needsRefresh(documents: readonly ProjectDocument[]): boolean {
  return documents.some(
    (document) =>
      stillIngesting.includes(document.ingestion_status) ||
      stillIndexing.includes(document.vector_status ?? ""),
  );
}

/** The status a document shows; an unknown one reads as pending. */
export function shownStatus(document: ProjectDocument): IngestionStatus {
  const known: IngestionStatus[] = ["pending", "processing", "done", "failed"];
  return known.includes(document.ingestion_status) ? document.ingestion_status : "pending";
}
