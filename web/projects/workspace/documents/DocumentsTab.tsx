"use client";

// The documents tab: upload by choosing or dropping files (one request each), each document's
// status, description, download and delete.
import { Download, Pencil, Trash2, Upload } from "lucide-react";
import { useRef, useState, type DragEvent } from "react";
import {
  deleteProjectDocument,
  describeProjectDocument,
  downloadProjectDocument,
  uploadProjectDocument,
  type ProjectDocument,
} from "@/api/projectDocuments";
import { errorDetailText } from "@/api/errors";
import { useTexts } from "@/i18n/LanguageProvider";
import { saveBlob } from "@/lib/saveBlob";
import { Button, focusRing } from "@/ui/Button";
import { ConfirmDialog } from "@/ui/ConfirmDialog";
import { FormMessage } from "@/ui/FormControls";
import { acceptAttribute, planUploads, shownStatus } from "./documentRules";
import { documentTexts, type DocumentTexts } from "./texts";
import { useProjectDocuments } from "./useProjectDocuments";

/** Properties of the documents tab. */
export type DocumentsTabProps = { projectId: string; canEdit: boolean };

type Notice = { tone: "error" | "success"; lines: string[] };

const statusLook = {
  pending: "bg-surface-muted text-muted",
  processing: "bg-brand-500/15 text-brand-700 dark:text-brand-300",
  done: "bg-success/15 text-success",
  failed: "bg-danger/15 text-danger",
} as const;

/** The project's documents. */
export function DocumentsTab({ projectId, canEdit }: DocumentsTabProps) {
  const texts = useTexts(documentTexts);
  const { documents, failed, reload } = useProjectDocuments(projectId);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [uploading, setUploading] = useState<string | null>(null);
  const [dragging, setDragging] = useState(false);
  const [removing, setRemoving] = useState<ProjectDocument | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const upload = async (files: File[]) => {
    if (uploading !== null || files.length === 0) return;
    const plan = planUploads(files, documents ?? []);
    const lines: string[] = [];
    if (plan.refused.length > 0) lines.push(texts.unsupported(plan.refused));
    if (plan.replacing.length > 0) lines.push(texts.replacing(plan.replacing));
    let failures = 0;
    for (const file of plan.uploads) {
      setUploading(file.name);
      try {
        await uploadProjectDocument(projectId, file);
      } catch (error) {
        failures += 1;
        lines.push(errorDetailText(error) ?? texts.uploadFailed(file.name));
      }
    }
    setUploading(null);
    if (plan.uploads.length > failures) lines.push(texts.queued);
    const tone = plan.refused.length > 0 || failures > 0 ? "error" : "success";
    setNotice(lines.length > 0 ? { tone, lines } : null);
    if (plan.uploads.length > 0) await reload();
  };

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    if (canEdit) void upload(Array.from(event.dataTransfer.files));
  };

  return (
    <section aria-label={texts.title} className="flex flex-col gap-4">
      {canEdit && (
        <div
          data-testid="document-drop-zone"
          onDragOver={(event) => {
            event.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={onDrop}
          className={`flex flex-col items-center gap-2 rounded-card border-2 border-dashed p-6 text-center ${
            dragging ? "border-brand-500 bg-brand-500/5" : "border-border"
          }`}
        >
          <Button
            variant="primary"
            onClick={() => picker.current?.click()}
            disabled={uploading !== null}
          >
            <Upload aria-hidden className="size-4" />
            {texts.chooseFiles}
          </Button>
          <input
            ref={picker}
            type="file"
            multiple
            hidden
            accept={acceptAttribute}
            data-testid="document-picker"
            onChange={(event) => {
              const files = Array.from(event.target.files ?? []);
              event.target.value = "";
              void upload(files);
            }}
          />
          <p className="text-muted">{texts.dropHint}</p>
          <p className="text-caption text-muted">{texts.acceptedHint}</p>
          {uploading !== null && <p role="status">{texts.uploading(uploading)}</p>}
        </div>
      )}
      {notice && (
        <FormMessage tone={notice.tone}>
          {notice.lines.map((line) => (
            <p key={line}>{line}</p>
          ))}
        </FormMessage>
      )}
      {failed && documents === null && <FormMessage tone="error">{texts.loadFailed}</FormMessage>}
      {documents !== null && documents.length === 0 && <p className="text-muted">{texts.empty}</p>}
      {documents !== null && documents.length > 0 && (
        <ul className="flex flex-col divide-y divide-border rounded-card border border-border">
          {documents.map((document) => (
            <DocumentRow
              key={document.id}
              projectId={projectId}
              document={document}
              canEdit={canEdit}
              texts={texts}
              onChanged={reload}
              onDelete={() => setRemoving(document)}
            />
          ))}
        </ul>
      )}
      {removing && (
        <ConfirmDialog
          title={texts.deleteTitle}
          question={texts.deleteConfirm(removing.name)}
          confirmLabel={texts.deleteLabel}
          cancelLabel={texts.cancel}
          failedText={texts.deleteFailed}
          onConfirm={async () => {
            await deleteProjectDocument(projectId, removing.id);
            await reload();
          }}
          onClose={() => setRemoving(null)}
        />
      )}
    </section>
  );
}

function DocumentRow({
  projectId,
  document,
  canEdit,
  texts,
  onChanged,
  onDelete,
}: {
  projectId: string;
  document: ProjectDocument;
  canEdit: boolean;
  texts: DocumentTexts;
  onChanged(): Promise<void>;
  onDelete(): void;
}) {
  const [draft, setDraft] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const status = shownStatus(document);

  const saveDescription = async () => {
    if (draft === null) return;
    try {
      await describeProjectDocument(projectId, document.id, draft.trim());
      setDraft(null);
      setError(null);
      await onChanged();
    } catch {
      setError(texts.descriptionFailed);
    }
  };
  const download = async () => {
    try {
      saveBlob(document.name, await downloadProjectDocument(projectId, document.id));
      setError(null);
    } catch {
      setError(texts.downloadFailed);
    }
  };

  return (
    <li className="flex flex-col gap-2 p-3" aria-label={document.name}>
      <div className="flex flex-wrap items-center gap-3">
        <span className="min-w-0 flex-1 truncate font-medium">{document.name}</span>
        <span
          data-testid="document-status"
          className={`rounded-full px-2 py-0.5 text-caption ${statusLook[status]}`}
        >
          {status === "failed" && document.ingestion_error
            ? texts.failedBecause(document.ingestion_error)
            : texts.statuses[status]}
        </span>
        <Button aria-label={texts.download(document.name)} onClick={() => void download()}>
          <Download aria-hidden className="size-4" />
        </Button>
        {canEdit && (
          <>
            <Button
              aria-label={texts.editDescription(document.name)}
              onClick={() => setDraft(document.description)}
            >
              <Pencil aria-hidden className="size-4" />
            </Button>
            <Button aria-label={texts.delete(document.name)} onClick={onDelete}>
              <Trash2 aria-hidden className="size-4" />
            </Button>
          </>
        )}
      </div>
      {draft === null ? (
        document.description !== "" && <p className="text-muted">{document.description}</p>
      ) : (
        <form
          className="flex flex-wrap items-center gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            void saveDescription();
          }}
        >
          <input
            aria-label={texts.description}
            value={draft}
            maxLength={2000}
            onChange={(event) => setDraft(event.target.value)}
            className={`min-w-0 flex-1 rounded-control border border-border bg-surface px-3 py-2 ${focusRing}`}
          />
          <Button type="submit" variant="primary">
            {texts.saveDescription}
          </Button>
          <Button onClick={() => setDraft(null)}>{texts.cancel}</Button>
        </form>
      )}
      {error && <FormMessage tone="error">{error}</FormMessage>}
    </li>
  );
}
