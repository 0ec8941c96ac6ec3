"use client";

// Ask the backend to e-mail a new password.
import Link from "next/link";
import { useState, type FormEvent } from "react";
import { postForgotPassword } from "@/api/auth";
import { AuthCard } from "./AuthCard";
import { FormMessage, linkClass, SubmitButton, TextField } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { accountTexts } from "./texts";
import { useLanguage } from "@/i18n/LanguageProvider";

/** The forgotten-password page. */
export function ForgotPasswordView() {
  const { language, messages: shared } = useLanguage();
  const texts = accountTexts[language];
  const messages = shared.auth;
  const [email, setEmail] = useState("");
  const [sent, setSent] = useState(false);
  const sending = useAction(
    async () => {
      setSent(false);
      await postForgotPassword(email.trim(), language);
      setSent(true);
    },
    { failure: () => messages.forgotPasswordFailed },
  );
  const { busy } = sending;

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    await sending.run();
  };

  return (
    <AuthCard
      title={texts.forgotTitle}
      subtitle={texts.forgotSubtitle}
      footer={
        <Link href="/auth/login" className={linkClass}>
          {texts.backToSignIn}
        </Link>
      }
    >
      <form onSubmit={submit} className="space-y-4" noValidate>
        {sent ? <FormMessage tone="success">{messages.forgotPasswordSent}</FormMessage> : null}
        {sending.error !== null ? <FormMessage tone="error">{sending.error}</FormMessage> : null}
        <TextField
          id="forgot-email"
          label={texts.email}
          type="email"
          autoComplete="email"
          required
          autoFocus
          value={email}
          onChange={(event) => setEmail(event.target.value)}
        />
        <SubmitButton label={texts.sendNewPassword} busyLabel={texts.sending} busy={busy} />
      </form>
    </AuthCard>
  );
}
