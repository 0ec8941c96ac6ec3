"use client";

// Ask the backend to e-mail a new password.
import Link from "next/link";
import { useState, type FormEvent } from "react";
import { postForgotPassword } from "@/api/auth";
import { AuthCard } from "./AuthCard";
import { FormMessage, linkClass, SubmitButton, TextField } from "@/ui/FormControls";
import { accountTexts } from "./texts";
import { useLanguage } from "@/i18n/LanguageProvider";

/** The forgotten-password page. */
export function ForgotPasswordView() {
  const { language, messages: shared } = useLanguage();
  const texts = accountTexts[language];
  const messages = shared.auth;
  const [email, setEmail] = useState("");
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState<"sent" | "failed" | null>(null);

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    setBusy(true);
    setOutcome(null);
    try {
      await postForgotPassword(email.trim(), language);
      setOutcome("sent");
    } catch {
      setOutcome("failed");
    } finally {
      setBusy(false);
    }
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
        {outcome === "sent" ? (
          <FormMessage tone="success">{messages.forgotPasswordSent}</FormMessage>
        ) : null}
        {outcome === "failed" ? (
          <FormMessage tone="error">{messages.forgotPasswordFailed}</FormMessage>
        ) : null}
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
