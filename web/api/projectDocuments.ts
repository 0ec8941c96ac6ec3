// A project's documents: list, upload one file, describe, delete, download.
import { rest } from "./rest";

/** Where reading a document's text stands. */
export type IngestionStatus = "pending" | "processing" | "done" | "failed";

/** One document of a project. */
export type ProjectDocument = {
  id: string;
  name: string;
  mime: string;
  description: string;
  ingestion_status: IngestionStatus;
  /** Why ingestion failed, for a failed document. */
  ingestion_error?: string | null;
  vector_status?: string | null;
  size_bytes?: number;
  updated_at?: string;
};

const base = (projectId: string) => `/api/v1/projects/${encodeURIComponent(projectId)}/documents`;
const one = (projectId: string, documentId: string) =>
  `${base(projectId)}/${encodeURIComponent(documentId)}`;

/** The project's documents. */
export async function fetchProjectDocuments(projectId: string): Promise<ProjectDocument[]> {
  const reply = await rest.get(base(projectId));
  const body = reply.data as { items?: unknown } | unknown[];
  const list = Array.isArray(body) ? body : body?.items;
  return Array.isArray(list) ? (list as ProjectDocument[]) : [];
}

/** Uploads one file; a file named like an existing document replaces it. */
export async function uploadProjectDocument(
  projectId: string,
  file: File,
): Promise<ProjectDocument> {
  const form = new FormData();
  form.append("file", file, file.name);
  return (await rest.post<ProjectDocument>(base(projectId), form)).data;
}

/** Changes a document's description. */
export async function describeProjectDocument(
  projectId: string,
  documentId: string,
  description: string,
): Promise<ProjectDocument> {
  return (await rest.patch<ProjectDocument>(one(projectId, documentId), { description })).data;
}

/** Deletes a document. */
export async function deleteProjectDocument(projectId: string, documentId: string): Promise<void> {
  await rest.delete(one(projectId, documentId));
}

/** The document's bytes. */
export async function downloadProjectDocument(
  projectId: string,
  documentId: string,
): Promise<Blob> {
  return (await rest.get<Blob>(`${one(projectId, documentId)}/download`, { responseType: "blob" }))
    .data;
}
