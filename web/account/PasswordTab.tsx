"use client";

// The password tab: the live checklist, the same checks on submit, then the change.
import { Check, Circle } from "lucide-react";
import { useState, type FormEvent } from "react";
import { postChangePassword } from "@/api/auth";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { buttonClass } from "@/ui/Button";
import { FormMessage, TextField } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { accountErrorMessage } from "@/shell/session/accountErrors";
import { passwordChecklist, passwordProblem, type PasswordForm } from "./profileRules";
import { accountTexts } from "./texts";

const EMPTY: PasswordForm = { current: "", next: "", confirmation: "" };

/** The own profile's password tab. */
export function PasswordTab() {
  const { messages } = useLanguage();
  const texts = useTexts(accountTexts);
  const [form, setForm] = useState<PasswordForm>(EMPTY);
  const [done, setDone] = useState(false);
  const changing = useAction(
    async () => {
      await postChangePassword(form.current, form.next);
      setForm(EMPTY);
      setDone(true);
    },
    { failure: (error) => accountErrorMessage(error, messages.auth, texts.passwordFailed) },
  );
  const checks = passwordChecklist(form);
  const edit = (field: keyof PasswordForm) => (value: string) => {
    setDone(false);
    setForm((current) => ({ ...current, [field]: value }));
  };

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    setDone(false);
    const problem = passwordProblem(form);
    if (problem !== null) {
      changing.setError(texts.problems[problem]);
      return;
    }
    await changing.run();
  };

  return (
    <form onSubmit={submit} className="space-y-4" noValidate>
      {changing.error ? <FormMessage tone="error">{changing.error}</FormMessage> : null}
      {done ? <FormMessage tone="success">{texts.passwordUpdated}</FormMessage> : null}
      <TextField
        id="password-current"
        type="password"
        label={texts.currentPassword}
        autoComplete="current-password"
        value={form.current}
        onChange={(event) => edit("current")(event.target.value)}
      />
      <TextField
        id="password-new"
        type="password"
        label={texts.newPassword}
        autoComplete="new-password"
        value={form.next}
        onChange={(event) => edit("next")(event.target.value)}
      />
      <TextField
        id="password-confirm"
        type="password"
        label={texts.confirmPassword}
        autoComplete="new-password"
        value={form.confirmation}
        onChange={(event) => edit("confirmation")(event.target.value)}
      />
      <ul aria-live="polite" className="space-y-1 text-body">
        {(["currentEntered", "longEnough", "matches"] as const).map((item) => (
          <li
            key={item}
            data-met={checks[item]}
            className={`flex items-center gap-2 ${checks[item] ? "text-success" : "text-muted"}`}
          >
            {checks[item] ? <Check size={14} aria-hidden /> : <Circle size={14} aria-hidden />}
            <span>{texts.checklist[item]}</span>
            <span className="sr-only">
              ({checks[item] ? texts.checklistMet : texts.checklistOpen})
            </span>
          </li>
        ))}
      </ul>
      <button type="submit" className={buttonClass("primary")} disabled={changing.busy}>
        {changing.busy ? texts.updatingPassword : texts.updatePassword}
      </button>
    </form>
  );
}
