"use client";

// The sign-in page.
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { useEffect, useState, type FormEvent } from "react";
import { useAuth } from "@/shell/session/AuthProvider";
import { signInError, type SignInError } from "@/shell/session/accountErrors";
import {
  deletePendingAccountHref,
  hasEmptyField,
  withNextPage,
} from "@/shell/session/accountForms";
import { AuthCard } from "./AuthCard";
import { FormMessage, linkClass, SubmitButton } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { accountTexts } from "./texts";
import { useLanguage } from "@/i18n/LanguageProvider";
import { SignInFields } from "./SignInFields";

/** Sign-in with e-mail and password; honours "next" and announces "deleted" once. */
export function LoginView() {
  const { language, messages: shared } = useLanguage();
  const texts = accountTexts[language];
  const messages = shared.auth;
  const params = useSearchParams();
  const router = useRouter();
  const { signIn } = useAuth();
  const next = params.get("next");
  const [deletedEmail, setDeletedEmail] = useState<string | null>(null);
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const signingIn = useAction(() => signIn(email, password, next), {
    failure: (failure): SignInError => signInError(failure, email, messages),
    staysBusy: true,
  });
  const { busy, error, setError } = signingIn;

  // The notice is shown once: the parameter leaves the address as soon as it has been read.
  const deletedParam = params.get("deleted");
  useEffect(() => {
    if (!deletedParam) return;
    setDeletedEmail(deletedParam);
    const rest = new URLSearchParams(params.toString());
    rest.delete("deleted");
    const query = rest.toString();
    router.replace(query === "" ? "/auth/login" : `/auth/login?${query}`);
  }, [deletedParam, params, router]);

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (hasEmptyField([email, password])) {
      setError({ kind: "message", text: messages.fillEveryField });
      return;
    }
    await signingIn.run();
  };

  return (
    <AuthCard
      title={texts.signInTitle}
      subtitle={texts.signInSubtitle}
      footer={
        <>
          {texts.noAccount}{" "}
          <Link href={withNextPage("/auth/register", next)} className={linkClass}>
            {texts.requestAccount}
          </Link>
        </>
      }
    >
      <form onSubmit={submit} className="space-y-4" noValidate>
        {deletedEmail ? (
          <FormMessage tone="success">
            {messages.accountDeletedBefore}
            {deletedEmail}
            {messages.accountDeletedAfter}
          </FormMessage>
        ) : null}
        {error?.kind === "message" ? <FormMessage tone="error">{error.text}</FormMessage> : null}
        {error?.kind === "not-enabled" ? (
          <FormMessage tone="error">
            {messages.notEnabled}{" "}
            <Link href={deletePendingAccountHref(error.email)} className={linkClass}>
              {messages.deleteInstead}
            </Link>
          </FormMessage>
        ) : null}
        <SignInFields
          idPrefix="login"
          labels={texts}
          email={email}
          password={password}
          onEmailChange={setEmail}
          onPasswordChange={setPassword}
        />
        <div className="flex justify-end">
          <Link href="/auth/forgot-password" className={`text-body ${linkClass}`}>
            {texts.forgotPassword}
          </Link>
        </div>
        <SubmitButton label={texts.signIn} busyLabel={texts.signingIn} busy={busy} />
      </form>
    </AuthCard>
  );
}
