"use client";

// "/extension/authorize": the signed-in user (or another account) lets the browser extension act
// for them; the extension gets an authorisation code bound to its PKCE challenge.
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useEffect, useMemo, useState, type FormEvent } from "react";
import { errorDetailText } from "@/api/errors";
import {
  authorizeExtension,
  authorizeExtensionForAccount,
  type ExtensionAuthorizeRequest,
} from "@/api/extension";
import type { Messages } from "@/i18n";
import { catalogueLoader } from "@/i18n/catalogueLoader";
import { en } from "@/i18n/en";
import { accountErrorText } from "@/shell/session/accountErrors";
import { hasEmptyField } from "@/shell/session/accountForms";
import { AuthCard } from "@/shell/account/AuthCard";
import { buttonClass } from "@/ui/Button";
import { FormMessage, SubmitButton } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { useAuth } from "@/shell/session/AuthProvider";
import { extensionTexts as texts } from "./extensionTexts";
import { deniedRedirect, isRedirectForRequest, parseExtensionRequest } from "./extensionRequest";
import { SignInFields } from "./SignInFields";

// This page's messages are Vietnamese whatever the interface language; English when those texts
// cannot be fetched.
function vietnameseAuthTexts(): Promise<Messages["auth"]> {
  return catalogueLoader.load("vi").then(
    (messages) => messages.auth,
    () => en.auth,
  );
}

/** The consent page. */
export function ExtensionAuthorizeView() {
  const params = useSearchParams();
  const pathname = usePathname();
  const router = useRouter();
  const { user, status } = useAuth();
  const request = useMemo(() => parseExtensionRequest(params), [params]);
  const [useOther, setUseOther] = useState(false);
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const authorizing = useAction(
    async (chosen: ExtensionAuthorizeRequest) => {
      try {
        const redirectUrl = useOther
          ? await authorizeExtensionForAccount(chosen, email, password)
          : await authorizeExtension(chosen);
        if (!isRedirectForRequest(redirectUrl, chosen)) throw new Error("unexpected redirect");
        window.location.assign(redirectUrl);
      } catch (failure) {
        return (
          accountErrorText(failure, await vietnameseAuthTexts()) ??
          errorDetailText(failure) ??
          texts.failed
        );
      }
    },
    { staysBusy: true },
  );
  const { busy, error, setError } = authorizing;

  const mustSignIn = request !== null && status === "signed-out";
  useEffect(() => {
    if (!mustSignIn) return;
    const here = `${pathname}?${params.toString()}`;
    router.replace(`/auth/login?next=${encodeURIComponent(here)}`);
  }, [mustSignIn, pathname, params, router]);

  if (request === null) {
    return (
      <AuthCard title={texts.invalidTitle}>
        <FormMessage tone="error">{texts.invalidBody}</FormMessage>
      </AuthCard>
    );
  }
  if (status !== "signed-in" || user === null) {
    return (
      <AuthCard title={texts.question}>
        <p className="text-center text-body text-muted">{texts.loading}</p>
      </AuthCard>
    );
  }

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (useOther && hasEmptyField([email, password])) {
      setError((await vietnameseAuthTexts()).fillEveryField);
      return;
    }
    await authorizing.run(request);
  };

  return (
    <AuthCard title={texts.question} subtitle={texts.explanation}>
      <form onSubmit={submit} className="space-y-4" noValidate>
        {error ? <FormMessage tone="error">{error}</FormMessage> : null}
        {useOther ? (
          <>
            <SignInFields
              idPrefix="extension"
              labels={texts}
              email={email}
              password={password}
              onEmailChange={setEmail}
              onPasswordChange={setPassword}
            />
          </>
        ) : (
          <div className="rounded-card border border-border bg-surface-muted px-4 py-3">
            <p className="text-caption text-muted">{texts.signedInAs}</p>
            <p className="font-medium">{user.name}</p>
            <p className="text-body text-muted">{user.email}</p>
          </div>
        )}
        <SubmitButton label={texts.allow} busyLabel={texts.working} busy={busy} />
        <button
          type="button"
          className={buttonClass("secondary", "large", "w-full")}
          onClick={() => {
            setUseOther(!useOther);
            setError(null);
          }}
        >
          {useOther ? texts.currentAccount : texts.otherAccount}
        </button>
        <button
          type="button"
          className={buttonClass("secondary", "large", "w-full")}
          onClick={() => window.location.assign(deniedRedirect(request))}
        >
          {texts.cancel}
        </button>
      </form>
    </AuthCard>
  );
}
