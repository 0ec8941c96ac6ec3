"use client";

// The "Create meeting" form: four steps, Enter moves on and creates at the end, Escape closes,
// and each step opens with the focus on its first field.
import { useRef, useState, type KeyboardEvent } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { Button } from "@/ui/Button";
import { FormMessage } from "@/ui/FormControls";
import { ModalDialog } from "@/ui/ModalDialog";
import { entersForm, useFirstFieldFocus } from "@/ui/formFocus";
import { readEndpointTuning } from "../setup/endpointTuning";
import { readLanguagePrefs } from "../setup/languagePrefs";
import { recognitionLanguagesOf } from "../setup/speechLanguages";
import { ActiveMeetingNotice } from "./ActiveMeetingNotice";
import { AudioSourcePicker } from "./AudioSourcePicker";
import {
  DetailsStep,
  LanguagesStep,
  RecognitionStep,
  UnrecognisedLanguagesNote,
} from "./CreateMeetingSteps";
import {
  deepTranslationAvailable,
  initialMeetingForm,
  meetingName,
  type MeetingForm,
  type ProjectMeetingContext,
} from "./meetingForm";
import { createTexts, type CreateStep } from "./texts";
import { useMeetingCreation } from "./useMeetingCreation";

/** What the project page hands the form. */
export type CreateMeetingDialogProps = {
  projectId: string;
  projectName: string;
  /** The project's default speech context, when it has one. */
  meetingContext: ProjectMeetingContext | null;
  onClose(): void;
};

const steps: readonly CreateStep[] = ["details", "languages", "recognition", "audio"];

// The local service recognises speech but does not translate it.
const translationOffered = false;

/** The creation form of a meeting in one project. */
export function CreateMeetingDialog({
  projectId,
  projectName,
  meetingContext,
  onClose,
}: CreateMeetingDialogProps) {
  const texts = useTexts(createTexts);
  const { user } = useAuth();
  const [form, setForm] = useState<MeetingForm>(() =>
    initialMeetingForm(readLanguagePrefs(), readEndpointTuning(), meetingContext, {
      translation: translationOffered,
      deepTranslation: deepTranslationAvailable(user),
      recognitionLanguages: recognitionLanguagesOf(user),
    }),
  );
  const [step, setStep] = useState(0);
  const creation = useMeetingCreation({ id: projectId, name: projectName });
  const box = useRef<HTMLDivElement>(null);
  useFirstFieldFocus(box, step);

  const change = (fields: Partial<MeetingForm>) =>
    setForm((current) => ({ ...current, ...fields }));
  const last = step === steps.length - 1;
  const problem = creation.problem;
  const created = problem?.kind === "created";

  const submit = () => {
    if (created || creation.busy) return;
    if (last) void creation.create(form);
    else setStep(step + 1);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLFormElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing || !entersForm(event.target)) {
      return;
    }
    event.preventDefault();
    submit();
  };

  const stepProps = { form, change, texts };
  return (
    <ModalDialog
      title={texts.title}
      description={`${texts.stepOf(step + 1, steps.length)}: ${texts.steps[steps[step]!]}`}
      onClose={onClose}
      closeLabel={texts.close}
      className="max-w-xl"
    >
      <form
        className="flex flex-col gap-4"
        onKeyDown={onKeyDown}
        onSubmit={(event) => {
          event.preventDefault();
          submit();
        }}
      >
        <ol className="flex gap-2 text-caption" aria-label={texts.title}>
          {steps.map((name, index) => (
            <li
              key={name}
              aria-current={index === step ? "step" : undefined}
              className={`flex-1 border-t-2 pt-1 ${index <= step ? "border-brand-600 text-text" : "border-border text-muted"}`}
            >
              {texts.steps[name]}
            </li>
          ))}
        </ol>
        <div ref={box}>
          {steps[step] === "details" && (
            <DetailsStep {...stepProps} placeholder={meetingName("", projectName)} />
          )}
          {steps[step] === "languages" && <LanguagesStep {...stepProps} />}
          {steps[step] === "recognition" && <RecognitionStep {...stepProps} />}
          {steps[step] === "audio" && (
            <AudioSourcePicker value={form} onChange={(choice) => change(choice)} />
          )}
        </div>
        {last && <UnrecognisedLanguagesNote form={form} texts={texts} />}
        {problem?.kind === "activeMeeting" && user !== null && (
          <ActiveMeetingNotice meeting={problem.meeting} userId={user.id} action="create" />
        )}
        {problem !== null && problem.kind !== "activeMeeting" && (
          <FormMessage tone={created ? "success" : "error"}>{problem.text}</FormMessage>
        )}
        <div className="flex justify-between gap-2">
          {created ? (
            <span />
          ) : (
            <Button
              onClick={step === 0 ? onClose : () => setStep(step - 1)}
              disabled={creation.busy}
            >
              {step === 0 ? texts.cancel : texts.back}
            </Button>
          )}
          {created ? (
            <Button variant="primary" onClick={onClose}>
              {texts.close}
            </Button>
          ) : (
            <Button
              variant="primary"
              type="submit"
              disabled={creation.busy}
              aria-busy={creation.busy}
            >
              {last ? (creation.busy ? texts.creating : texts.create) : texts.next}
            </Button>
          )}
        </div>
      </form>
    </ModalDialog>
  );
}
