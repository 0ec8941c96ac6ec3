"use client";

// The end dialog of a running meeting: an optional closing note and guests who get the summary by
// mail (with a summary template once the templates are loaded). Ctrl+Enter ends from any field.
import { useEffect, useId, useState, type KeyboardEvent } from "react";
import { fetchSummaryTemplates, type SummaryTemplate } from "@/api/meetingSummary";
import { SelectField, TextAreaField } from "@/ui/FormControls";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import type { EndRequest } from "./endFlow";
import { parseGuestList } from "./guestList";
import type { LifecycleTexts } from "./texts";

/** `onEnd` answers the failure text to show, or null once the meeting is ending. */
export function EndMeetingDialog({
  texts,
  onEnd,
  onCancel,
  loadTemplates = fetchSummaryTemplates,
}: {
  texts: LifecycleTexts["endDialog"];
  onEnd(request: EndRequest): Promise<string | null>;
  onCancel(): void;
  loadTemplates?: () => Promise<SummaryTemplate[]>;
}) {
  const ids = useId();
  const [note, setNote] = useState("");
  const [guestText, setGuestText] = useState("");
  const [templates, setTemplates] = useState<SummaryTemplate[]>([]);
  const [templateId, setTemplateId] = useState("");
  const ending = useAction(onEnd);
  const { busy } = ending;

  useEffect(() => {
    let current = true;
    // Without templates the mail uses the default one, so a failed load only hides the choice.
    loadTemplates().then(
      (loaded) => current && setTemplates(loaded),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [loadTemplates]);

  const end = async () => {
    if (busy) return;
    const { guests, invalid } = parseGuestList(guestText);
    if (invalid.length > 0) {
      ending.setError(`${texts.invalidGuests} ${invalid.join(", ")}`);
      return;
    }
    await ending.run({ note, guests, templateId: templateId || null });
  };

  const endOnCtrlEnter = (event: KeyboardEvent) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      void end();
    }
  };

  return (
    <ModalDialog
      title={texts.title}
      onClose={() => !busy && onCancel()}
      closeLabel={texts.close}
      className="max-w-lg"
    >
      <form
        className="space-y-4"
        onKeyDown={endOnCtrlEnter}
        onSubmit={(event) => {
          event.preventDefault();
          void end();
        }}
      >
        <TextAreaField
          id={`${ids}-note`}
          label={texts.note}
          placeholder={texts.notePlaceholder}
          rows={4}
          value={note}
          onChange={(event) => setNote(event.target.value)}
          autoFocus
        />
        <div className="space-y-1.5">
          <TextAreaField
            id={`${ids}-guests`}
            label={texts.guests}
            rows={2}
            value={guestText}
            onChange={(event) => setGuestText(event.target.value)}
            aria-describedby={`${ids}-guests-hint`}
          />
          <p id={`${ids}-guests-hint`} className="text-caption text-muted">
            {texts.guestsHint}
          </p>
        </div>
        {templates.length > 0 && guestText.trim() !== "" && (
          <SelectField
            id={`${ids}-template`}
            label={texts.template}
            value={templateId}
            onChange={(event) => setTemplateId(event.target.value)}
          >
            <option value="">{texts.defaultTemplate}</option>
            {templates.map((template) => (
              <option key={template.id} value={template.id}>
                {template.name}
              </option>
            ))}
          </SelectField>
        )}
        <DialogActions
          error={ending.error}
          dismissLabel={texts.cancel}
          onDismiss={() => !busy && onCancel()}
          submitLabel={busy ? texts.ending : texts.submit}
          busy={busy}
        />
      </form>
    </ModalDialog>
  );
}
