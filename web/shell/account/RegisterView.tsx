"use client";

// The account request page. New accounts wait for an administrator, so success signs nobody in.
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { useState, type FormEvent } from "react";
import { useAuth } from "@/shell/session/AuthProvider";
import { accountErrorMessage } from "@/shell/session/accountErrors";
import {
  deletePendingAccountHref,
  hasEmptyField,
  newAccountProblem,
  withNextPage,
} from "@/shell/session/accountForms";
import { AuthCard } from "./AuthCard";
import { FormMessage, linkClass, SubmitButton, TextField } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { accountTexts } from "./texts";
import { useLanguage } from "@/i18n/LanguageProvider";

/** Request an account with e-mail, name and a password typed twice; "next" is kept for sign-in. */
export function RegisterView() {
  const { language, messages: shared } = useLanguage();
  const texts = accountTexts[language];
  const messages = shared.auth;
  const { requestAccount } = useAuth();
  const next = useSearchParams().get("next");
  const [email, setEmail] = useState("");
  const [name, setName] = useState("");
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [createdFor, setCreatedFor] = useState<string | null>(null);
  const registering = useAction(
    async () => {
      await requestAccount(email, name, password);
      setCreatedFor(email);
    },
    { failure: (failure) => accountErrorMessage(failure, messages, messages.registrationFailed) },
  );
  const { busy, error, setError } = registering;

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (hasEmptyField([email, name, password, confirmation])) {
      setError(messages.fillEveryField);
      return;
    }
    const problem = newAccountProblem(password, confirmation);
    if (problem !== null) {
      setError(messages[problem]);
      return;
    }
    await registering.run();
  };

  const footer = (
    <>
      {texts.haveAccount}{" "}
      <Link href={withNextPage("/auth/login", next)} className={linkClass}>
        {texts.signIn}
      </Link>
    </>
  );

  if (createdFor !== null) {
    return (
      <AuthCard title={texts.registerTitle} footer={footer}>
        <div className="space-y-4">
          <FormMessage tone="success">{messages.accountCreated}</FormMessage>
          <p className="text-center text-body">
            <Link href={deletePendingAccountHref(createdFor)} className={linkClass}>
              {messages.deleteThisAccount}
            </Link>
          </p>
        </div>
      </AuthCard>
    );
  }

  return (
    <AuthCard title={texts.registerTitle} subtitle={texts.registerSubtitle} footer={footer}>
      <form onSubmit={submit} className="space-y-4" noValidate>
        {error ? <FormMessage tone="error">{error}</FormMessage> : null}
        <TextField
          id="register-email"
          label={texts.email}
          type="email"
          autoComplete="email"
          required
          autoFocus
          value={email}
          onChange={(event) => setEmail(event.target.value)}
        />
        <TextField
          id="register-name"
          label={texts.name}
          autoComplete="name"
          required
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
        <TextField
          id="register-password"
          label={texts.password}
          type="password"
          autoComplete="new-password"
          required
          value={password}
          onChange={(event) => setPassword(event.target.value)}
        />
        <TextField
          id="register-confirmation"
          label={texts.confirmPassword}
          type="password"
          autoComplete="new-password"
          required
          value={confirmation}
          onChange={(event) => setConfirmation(event.target.value)}
        />
        <SubmitButton label={texts.register} busyLabel={texts.registering} busy={busy} />
      </form>
    </AuthCard>
  );
}
