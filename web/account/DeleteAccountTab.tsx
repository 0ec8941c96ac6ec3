"use client";

// The delete tab: the password confirms; afterwards the user is signed out and the sign-in page
// says which account was deleted.
import { useRouter } from "next/navigation";
import { useState, type FormEvent } from "react";
import { deleteOwnAccount } from "@/api/auth";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { FormMessage, SubmitButton, TextField } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { accountErrorMessage } from "@/shell/session/accountErrors";
import { deletedAccountLoginHref } from "@/shell/session/accountForms";
import { useAuthContext } from "@/shell/session/AuthProvider";
import { accountTexts } from "./texts";

/** The own profile's account deletion tab. */
export function DeleteAccountTab({ email }: { email: string }) {
  const { messages } = useLanguage();
  const texts = useTexts(accountTexts);
  const { logout } = useAuthContext();
  const router = useRouter();
  const [password, setPassword] = useState("");
  const deleting = useAction(
    async () => {
      await deleteOwnAccount(password);
      await logout();
      router.replace(deletedAccountLoginHref(email));
    },
    {
      failure: (error) => accountErrorMessage(error, messages.auth, texts.deleteFailed),
      staysBusy: true,
    },
  );

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (password === "") {
      deleting.setError(texts.deletePasswordRequired);
      return;
    }
    await deleting.run();
  };

  return (
    <form onSubmit={submit} className="space-y-4" noValidate>
      <p className="text-body text-muted">{texts.deleteWarning}</p>
      {deleting.error ? <FormMessage tone="error">{deleting.error}</FormMessage> : null}
      <TextField
        id="delete-password"
        type="password"
        label={texts.deletePassword}
        autoComplete="current-password"
        value={password}
        onChange={(event) => setPassword(event.target.value)}
      />
      <SubmitButton
        label={texts.deleteAccount}
        busyLabel={texts.deleting}
        busy={deleting.busy}
        tone="danger"
      />
    </form>
  );
}
