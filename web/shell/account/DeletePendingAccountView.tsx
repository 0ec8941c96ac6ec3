"use client";

// Delete an account that was requested but never enabled.
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { useState, type FormEvent } from "react";
import { postDeletePendingAccount } from "@/api/auth";
import { accountErrorMessage } from "@/shell/session/accountErrors";
import { deletedAccountLoginHref, hasEmptyField } from "@/shell/session/accountForms";
import { AuthCard } from "./AuthCard";
import { FormMessage, linkClass, SubmitButton } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { accountTexts } from "./texts";
import { useLanguage } from "@/i18n/LanguageProvider";
import { SignInFields } from "./SignInFields";

/** The pending-account deletion page; "email" pre-fills the form. */
export function DeletePendingAccountView() {
  const { language, messages: shared } = useLanguage();
  const texts = accountTexts[language];
  const messages = shared.auth;
  const router = useRouter();
  const params = useSearchParams();
  const [email, setEmail] = useState(() => params.get("email") ?? "");
  const [password, setPassword] = useState("");
  const deleting = useAction(
    async () => {
      await postDeletePendingAccount(email, password);
      router.push(deletedAccountLoginHref(email));
    },
    {
      failure: (failure) => accountErrorMessage(failure, messages, messages.deletePendingFailed),
      staysBusy: true,
    },
  );
  const { busy, error, setError } = deleting;

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (hasEmptyField([email, password])) {
      setError(messages.fillEveryField);
      return;
    }
    await deleting.run();
  };

  return (
    <AuthCard
      title={texts.deleteTitle}
      subtitle={texts.deleteSubtitle}
      footer={
        <Link href="/auth/login" className={linkClass}>
          {texts.backToSignIn}
        </Link>
      }
    >
      <form onSubmit={submit} className="space-y-4" noValidate>
        {error ? <FormMessage tone="error">{error}</FormMessage> : null}
        <SignInFields
          idPrefix="delete"
          labels={texts}
          email={email}
          password={password}
          onEmailChange={setEmail}
          onPasswordChange={setPassword}
          autoFocus="password"
        />
        <SubmitButton
          label={texts.deleteAccount}
          busyLabel={texts.deleting}
          busy={busy}
          tone="danger"
        />
      </form>
    </AuthCard>
  );
}
