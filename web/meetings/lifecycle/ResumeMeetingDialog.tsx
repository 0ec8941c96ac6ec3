"use client";

// "Resume meeting": the meeting's details (name, its documents, documents to add), its audio and
// its languages, edited before it records again. Enter confirms, Escape closes, and the focus
// starts on the first field.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { fetchMeetingDocuments, type MeetingDocument } from "@/api/meetingDocuments";
import { useTexts } from "@/i18n/LanguageProvider";
import { Button } from "@/ui/Button";
import { entersForm, useFirstFieldFocus } from "@/ui/formFocus";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import { AudioSourcePicker } from "../create/AudioSourcePicker";
import { DetailsStep, LanguagesStep } from "../create/CreateMeetingSteps";
import { meetingRefusal, type MeetingForm } from "../create/meetingForm";
import { createTexts } from "../create/texts";
import type { ResumeEdits } from "./resumeEdits";
import { lifecycleTexts } from "./texts";

/** The meeting's stored documents; null while loading, "failed" when they could not be read. */
function useStoredDocuments(recordingId: string): MeetingDocument[] | null | "failed" {
  const [documents, setDocuments] = useState<MeetingDocument[] | null | "failed">(null);
  useEffect(() => {
    let current = true;
    fetchMeetingDocuments(recordingId).then(
      (listed) => current && setDocuments(listed),
      () => current && setDocuments("failed"),
    );
    return () => {
      current = false;
    };
  }, [recordingId]);
  return documents;
}

/** `onConfirm` answers the failure text to show, or null once the meeting resumed. */
export function ResumeMeetingDialog({
  recordingId,
  initial,
  onConfirm,
  onCancel,
}: {
  recordingId: string;
  initial: ResumeEdits;
  onConfirm(edits: ResumeEdits): Promise<string | null>;
  onCancel(): void;
}) {
  const texts = useTexts(lifecycleTexts).resumeDialog;
  const formTexts = useTexts(createTexts);
  const [form, setForm] = useState<MeetingForm>(initial.form);
  const [removed, setRemoved] = useState<string[]>(initial.removedDocumentIds);
  const resuming = useAction(onConfirm);
  const { busy } = resuming;
  const stored = useStoredDocuments(recordingId);
  const box = useRef<HTMLDivElement>(null);
  useFirstFieldFocus(box);

  const change = (fields: Partial<MeetingForm>) =>
    setForm((current) => ({ ...current, ...fields }));
  const confirm = async () => {
    if (busy) return;
    const refusal = meetingRefusal(form, false);
    if (refusal !== null) {
      resuming.setError(formTexts.refusals[refusal]);
      return;
    }
    await resuming.run({ form, removedDocumentIds: removed });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLFormElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing || !entersForm(event.target)) {
      return;
    }
    event.preventDefault();
    void confirm();
  };
  const kept = Array.isArray(stored) ? stored.filter((doc) => !removed.includes(doc.id)) : [];

  return (
    <ModalDialog
      title={texts.title}
      onClose={() => !busy && onCancel()}
      closeLabel={formTexts.close}
      className="max-w-xl"
    >
      <form
        className="flex min-h-0 flex-col gap-4"
        onKeyDown={onKeyDown}
        onSubmit={(event) => {
          event.preventDefault();
          void confirm();
        }}
      >
        <div ref={box} className="flex min-h-0 flex-col gap-6 overflow-y-auto pr-1">
          <DetailsStep
            form={form}
            change={change}
            texts={formTexts}
            placeholder={initial.form.name}
          />
          <section aria-label={texts.documents} className="flex flex-col gap-2">
            <h3 className="text-body font-medium">{texts.documents}</h3>
            {stored === null && <p className="text-caption text-muted">{texts.loadingDocuments}</p>}
            {stored === "failed" && (
              <p role="alert" className="text-caption text-danger">
                {texts.documentsFailed}
              </p>
            )}
            {Array.isArray(stored) && kept.length === 0 && (
              <p className="text-caption text-muted">{texts.noDocuments}</p>
            )}
            {kept.length > 0 && (
              <ul className="flex flex-col gap-2">
                {kept.map((doc) => (
                  <li key={doc.id} className="flex items-center justify-between gap-2">
                    <span className="min-w-0 truncate">{doc.name}</span>
                    <Button
                      aria-label={`${texts.removeDocument} ${doc.name}`}
                      onClick={() => setRemoved((ids) => [...ids, doc.id])}
                    >
                      {texts.removeDocument}
                    </Button>
                  </li>
                ))}
              </ul>
            )}
          </section>
          <LanguagesStep form={form} change={change} texts={formTexts} />
          <section aria-label={texts.audio} className="flex flex-col gap-2">
            <h3 className="text-body font-medium">{texts.audio}</h3>
            <AudioSourcePicker value={form} onChange={(choice) => change(choice)} />
          </section>
        </div>
        <DialogActions
          error={resuming.error}
          dismissLabel={texts.cancel}
          onDismiss={() => !busy && onCancel()}
          submitLabel={busy ? texts.resuming : texts.submit}
          busy={busy}
        />
      </form>
    </ModalDialog>
  );
}
