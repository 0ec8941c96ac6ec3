"use client";

// The fields of the creation form's first three steps; the audio step is the shared audio choice.
import { useId } from "react";
import { speechDomains, speechTopics } from "@/api/speech";
import { useLanguage } from "@/i18n/LanguageProvider";
import { Button } from "@/ui/Button";
import { SelectField, TextAreaField, TextField } from "@/ui/FormControls";
import {
  clampEndpointTuning,
  endpointTuningDefaults,
  type EndpointTuning,
} from "../setup/endpointTuning";
import {
  offeredSpeechLanguages,
  speechLanguageLabel,
  unrecognisedLanguages,
} from "../setup/speechLanguages";
import type { MeetingForm } from "./meetingForm";
import type { CreateTexts } from "./texts";

/** What every step gets: the form, a way to change it, and the texts. */
export type StepProps = {
  form: MeetingForm;
  change(fields: Partial<MeetingForm>): void;
  texts: CreateTexts;
};

function Switch({
  label,
  checked,
  disabled,
  onChange,
}: {
  label: string;
  checked: boolean;
  disabled?: boolean;
  onChange(checked: boolean): void;
}) {
  return (
    <label className="flex items-center justify-between gap-4 py-1">
      <span>{label}</span>
      <input
        type="checkbox"
        role="switch"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
        className="size-5 accent-brand-600"
      />
    </label>
  );
}

/** Name, scheduling and the documents that go with the meeting. */
export function DetailsStep({
  form,
  change,
  texts,
  placeholder,
}: StepProps & { placeholder: string }) {
  const ids = { name: useId(), files: useId() };
  const documents = form.textDocuments;
  const setDocument = (index: number, fields: Partial<(typeof documents)[number]>) =>
    change({
      textDocuments: documents.map((doc, i) => (i === index ? { ...doc, ...fields } : doc)),
    });
  return (
    <div className="flex flex-col gap-4">
      <TextField
        id={ids.name}
        label={texts.name}
        value={form.name}
        placeholder={placeholder}
        maxLength={200}
        onChange={(event) => change({ name: event.target.value })}
      />
      <div>
        <Switch
          label={texts.scheduled}
          checked={form.scheduled}
          onChange={(scheduled) => change({ scheduled })}
        />
        <p className="text-caption text-muted">
          {form.scheduled ? texts.scheduledHint : texts.instantHint}
        </p>
      </div>
      <fieldset className="flex flex-col gap-3">
        <legend className="mb-1 text-body font-medium">{texts.textDocuments}</legend>
        {documents.map((doc, index) => (
          <div key={index} className="flex flex-col gap-2 rounded-card border border-border p-3">
            <TextField
              id={`${ids.name}-doc-${index}`}
              label={texts.documentName}
              value={doc.name}
              onChange={(event) => setDocument(index, { name: event.target.value })}
            />
            <TextAreaField
              id={`${ids.name}-content-${index}`}
              label={texts.documentContent}
              rows={3}
              value={doc.content}
              onChange={(event) => setDocument(index, { content: event.target.value })}
            />
            <Button
              className="self-end"
              onClick={() => change({ textDocuments: documents.filter((_, i) => i !== index) })}
            >
              {texts.removeDocument}
            </Button>
          </div>
        ))}
        <Button
          className="self-start"
          onClick={() => change({ textDocuments: [...documents, { name: "", content: "" }] })}
        >
          {texts.addTextDocument}
        </Button>
      </fieldset>
      <div className="flex flex-col gap-1.5">
        <label htmlFor={ids.files} className="text-body font-medium">
          {texts.files}
        </label>
        <input
          id={ids.files}
          type="file"
          multiple
          onChange={(event) => change({ files: [...(event.target.files ?? [])] })}
        />
        {form.files.length > 0 && (
          <ul className="text-caption text-muted">
            {form.files.map((file) => (
              <li key={file.name}>{file.name}</li>
            ))}
          </ul>
        )}
      </div>
    </div>
  );
}

/** Says, before the meeting starts, which chosen spoken languages this service cannot recognise. */
export function UnrecognisedLanguagesNote({ form, texts }: Pick<StepProps, "form" | "texts">) {
  const { language } = useLanguage();
  const missing = unrecognisedLanguages(form.speechLanguages, form.recognitionLanguages);
  if (missing.length === 0) return null;
  return (
    <p
      role="status"
      className="rounded-control border border-warning/40 bg-warning/10 px-3 py-2 text-body text-warning"
    >
      {texts.unrecognised(missing.map((code) => speechLanguageLabel(code, language)))}
    </p>
  );
}

/**
 * Spoken languages, summary language, and translation (which this server does not offer) with deep
 * translation where the account has it.
 */
export function LanguagesStep({ form, change, texts }: StepProps) {
  const ids = { summary: useId(), mode: useId(), target: useId() };
  const { language } = useLanguage();
  const label = (code: string) => speechLanguageLabel(code, language);
  const languageCodes = offeredSpeechLanguages(form.recognitionLanguages);
  const recognised = form.recognitionLanguages;
  const toggle = (code: string, on: boolean) =>
    change({
      speechLanguages: on
        ? [...form.speechLanguages, code]
        : form.speechLanguages.filter((chosen) => chosen !== code),
    });
  const languageOptions = languageCodes.map((code) => (
    <option key={code} value={code}>
      {label(code)}
    </option>
  ));
  return (
    <div className="flex flex-col gap-4">
      <fieldset>
        <legend className="mb-1 text-body font-medium">{texts.speechLanguages}</legend>
        {recognised !== null && (
          <p className="mb-1 text-caption text-muted">
            {texts.recognisedHere(recognised.map(label))}
          </p>
        )}
        <div className="grid max-h-48 grid-cols-2 gap-x-4 gap-y-1 overflow-y-auto rounded-control border border-border p-2 sm:grid-cols-3">
          {languageCodes.map((code) => (
            <label key={code} className="flex items-center gap-2">
              <input
                type="checkbox"
                checked={form.speechLanguages.includes(code)}
                onChange={(event) => toggle(code, event.target.checked)}
                className="accent-brand-600"
              />
              {label(code)}
            </label>
          ))}
        </div>
      </fieldset>
      <UnrecognisedLanguagesNote form={form} texts={texts} />
      <SelectField
        id={ids.summary}
        label={texts.summaryLanguage}
        value={form.summaryLanguage}
        onChange={(event) => change({ summaryLanguage: event.target.value })}
      >
        <option value="ui">{texts.summaryUi}</option>
        {languageOptions}
      </SelectField>
      <fieldset disabled className="flex flex-col gap-2 opacity-70">
        <legend className="mb-1 text-body font-medium">{texts.translation}</legend>
        <p className="text-caption text-muted">{texts.noTranslation}</p>
        <Switch
          label={texts.enableTranslation}
          checked={false}
          disabled
          onChange={() => undefined}
        />
        <SelectField
          id={ids.mode}
          label={texts.translationMode}
          value={form.translationMode}
          disabled
        >
          <option value="one_way">{texts.oneWay}</option>
          <option value="two_way">{texts.twoWay}</option>
        </SelectField>
        <SelectField
          id={ids.target}
          label={texts.translationLanguage}
          value={form.translationLanguage}
          disabled
        >
          {languageOptions}
        </SelectField>
        {form.deepTranslationOffered && (
          <div>
            <Switch
              label={texts.deepTranslation}
              checked={form.deepTranslation}
              onChange={(deepTranslation) => change({ deepTranslation })}
            />
            <p className="text-caption text-muted">{texts.deepTranslationHint}</p>
          </div>
        )}
      </fieldset>
    </div>
  );
}

type TuningField = keyof EndpointTuning;

/** End-of-utterance tuning (clamped when a field is left) and the speech context. */
export function RecognitionStep({ form, change, texts }: StepProps) {
  const base = useId();
  const tuningFields: Array<[TuningField, string, { min: number; max: number; step: number }]> = [
    ["maxEndpointDelayMs", texts.maxEndpointDelay, { min: 500, max: 3000, step: 100 }],
    ["endpointSensitivity", texts.endpointSensitivity, { min: -1, max: 1, step: 0.1 }],
    ["endpointLatencyAdjustmentLevel", texts.latencyLevel, { min: 0, max: 3, step: 1 }],
  ];
  const setTuning = (field: TuningField, text: string) =>
    change({
      tuning: { ...form.tuning, [field]: text.trim() === "" ? null : Number(text) },
    });
  const context = form.speechContext;
  return (
    <div className="flex flex-col gap-4">
      <fieldset className="flex flex-col gap-3">
        <legend className="mb-1 text-body font-medium">{texts.endOfUtterance}</legend>
        {tuningFields.map(([field, label, range]) => (
          <TextField
            key={field}
            id={`${base}-${field}`}
            label={label}
            type="number"
            {...range}
            value={form.tuning[field] ?? ""}
            placeholder={texts.tuningDefault(endpointTuningDefaults[field])}
            onChange={(event) => setTuning(field, event.target.value)}
            onBlur={() => change({ tuning: clampEndpointTuning(form.tuning) })}
          />
        ))}
        <p className="text-caption text-muted">{texts.tuningHint}</p>
      </fieldset>
      <fieldset className="flex flex-col gap-3">
        <legend className="mb-1 text-body font-medium">{texts.speechContext}</legend>
        <div className="grid gap-3 sm:grid-cols-2">
          <SelectField
            id={`${base}-topic`}
            label={texts.topic}
            value={context.topic}
            onChange={(event) =>
              change({
                speechContext: { ...context, topic: event.target.value as typeof context.topic },
              })
            }
          >
            {speechTopics.map((topic) => (
              <option key={topic} value={topic}>
                {topic}
              </option>
            ))}
          </SelectField>
          <SelectField
            id={`${base}-domain`}
            label={texts.domain}
            value={context.domain}
            onChange={(event) =>
              change({
                speechContext: { ...context, domain: event.target.value as typeof context.domain },
              })
            }
          >
            {speechDomains.map((domain) => (
              <option key={domain} value={domain}>
                {domain}
              </option>
            ))}
          </SelectField>
        </div>
        <TextAreaField
          id={`${base}-note`}
          label={texts.contextNote}
          rows={3}
          value={context.text}
          onChange={(event) => change({ speechContext: { ...context, text: event.target.value } })}
        />
      </fieldset>
    </div>
  );
}
