"use client";

// The meeting's summary: its text and time for everyone who sees the meeting; the request with
// an optional template and prompt, the language of the next summaries, and the owner's automatic
// switch.
import { useId, useState } from "react";
import { fetchSummaryTemplates, type SummaryTemplate } from "@/api/meetingSummary";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { localeOf } from "@/i18n/languages";
import { parseBackendDate } from "@/lib/dates";
import { Button } from "@/ui/Button";
import { FormMessage, SelectField, TextAreaField } from "@/ui/FormControls";
import { speechLanguageLabel, speechLanguageLabels } from "../setup/speechLanguages";
import { summaryTexts, type SummaryTexts } from "./texts";
import type { MeetingSummary } from "./useMeetingSummary";

/** Properties of the panel. */
export type SummaryPanelProps = {
  summary: MeetingSummary;
  /** The user may ask for a summary. */
  canGenerate: boolean;
  /** The user may switch the automatic summary (the owner of a meeting still to record). */
  showSwitch: boolean;
};

function templateName(template: SummaryTemplate, texts: SummaryTexts): string {
  return template.scope === "builtin"
    ? (texts.builtinNames[template.id] ?? template.name)
    : template.name;
}

const offeredLanguages = [...speechLanguageLabels.keys()];

/** The language of the next summaries: the interface's or one of the offered ones. */
function LanguagePicker({ summary, texts }: { summary: MeetingSummary; texts: SummaryTexts }) {
  const id = useId();
  const { language } = useLanguage();
  const choice = summary.languageChoice;
  // A language the meeting came with that the list lacks is still shown as chosen.
  const codes =
    choice === "ui" || offeredLanguages.includes(choice)
      ? offeredLanguages
      : [choice, ...offeredLanguages];
  return (
    <SelectField
      id={id}
      label={texts.language}
      value={choice}
      onChange={(event) => void summary.chooseLanguage(event.target.value)}
    >
      <option value="ui">{texts.interfaceLanguage}</option>
      {codes.map((code) => (
        <option key={code} value={code}>
          {speechLanguageLabel(code, language)}
        </option>
      ))}
    </SelectField>
  );
}

/** The template choice and prompt of a request, loaded when the user opens them. */
function RequestOptions({
  texts,
  template,
  prompt,
  onTemplate,
  onPrompt,
}: {
  texts: SummaryTexts;
  template: string;
  prompt: string;
  onTemplate(id: string): void;
  onPrompt(text: string): void;
}) {
  const [templates, setTemplates] = useState<SummaryTemplate[] | null>(null);
  const [failed, setFailed] = useState(false);
  const templateId = useId();
  const promptId = useId();
  const load = async () => {
    if (templates !== null) return;
    setTemplates([]);
    try {
      setTemplates(await fetchSummaryTemplates());
    } catch {
      setFailed(true);
    }
  };
  return (
    <details onToggle={() => void load()} className="flex flex-col gap-2">
      <summary className="cursor-pointer text-caption text-muted">{texts.options}</summary>
      <div className="mt-2 flex flex-col gap-2">
        {failed && <FormMessage tone="error">{texts.templatesFailed}</FormMessage>}
        <SelectField
          id={templateId}
          label={texts.template}
          value={template}
          onChange={(event) => onTemplate(event.target.value)}
        >
          <option value="">{texts.defaultTemplate}</option>
          {(templates ?? []).map((entry) => (
            <option key={entry.id} value={entry.id}>
              {templateName(entry, texts)}
            </option>
          ))}
        </SelectField>
        <TextAreaField
          id={promptId}
          label={texts.prompt}
          value={prompt}
          rows={3}
          onChange={(event) => onPrompt(event.target.value)}
        />
      </div>
    </details>
  );
}

/** The summary section of the meeting page. */
export function SummaryPanel({ summary, canGenerate, showSwitch }: SummaryPanelProps) {
  const texts = useTexts(summaryTexts);
  const { language } = useLanguage();
  const [template, setTemplate] = useState("");
  const [prompt, setPrompt] = useState("");
  const switchId = useId();
  const updated = parseBackendDate(summary.updatedAt);
  const generate = () =>
    void summary.requestManual({
      template_id: template || undefined,
      prompt: prompt.trim() || undefined,
    });

  return (
    <section aria-labelledby="meeting-summary" className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-3">
        <h2 id="meeting-summary" className="font-semibold">
          {texts.title}
        </h2>
        {showSwitch && (
          <label htmlFor={switchId} className="ml-auto flex items-center gap-2 text-caption">
            <input
              id={switchId}
              type="checkbox"
              role="switch"
              checked={summary.autoEnabled}
              onChange={(event) => void summary.setAutoEnabled(event.target.checked)}
            />
            {texts.autoSwitch}
          </label>
        )}
      </div>
      {summary.text === "" ? (
        <p className="text-muted">{texts.empty}</p>
      ) : (
        // Plain text: the summary comes from the backend and is never read as markup.
        <div className="whitespace-pre-wrap rounded-card border border-border bg-surface p-3">
          {summary.text}
        </div>
      )}
      {updated !== null && (
        <p className="text-caption text-muted">
          {texts.updatedAt(
            updated.toLocaleString(localeOf(language), { dateStyle: "medium", timeStyle: "short" }),
          )}
        </p>
      )}
      {summary.error !== null && <FormMessage tone="error">{summary.error}</FormMessage>}
      {canGenerate && (
        <>
          <LanguagePicker summary={summary} texts={texts} />
          <RequestOptions
            texts={texts}
            template={template}
            prompt={prompt}
            onTemplate={setTemplate}
            onPrompt={setPrompt}
          />
          <div>
            <Button onClick={generate} disabled={summary.busy} aria-busy={summary.busy}>
              {summary.busy ? texts.generating : texts.generate}
            </Button>
          </div>
        </>
      )}
    </section>
  );
}
