"use client";

// The information tab: the name to save, the picture that uploads at once, and what the account
// is (e-mail, role, company, joined).
import { useRef, useState, type ChangeEvent, type FormEvent } from "react";
import { patchOwnName, uploadOwnAvatar } from "@/api/auth";
import { resolveAvatarUrl } from "@/api/media";
import type { User } from "@/api/types";
import { localeOf } from "@/i18n/languages";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { buttonClass } from "@/ui/Button";
import { FormMessage, TextField } from "@/ui/FormControls";
import { useAction } from "@/ui/useAction";
import { useAuth } from "@/shell/session/AuthProvider";
import { mediumDate, profileFailureText } from "./profileRules";
import { accountTexts } from "./texts";

const ACCEPTED_PICTURES = "image/jpeg,image/png,image/webp";

/** The own profile's information tab. */
export function ProfileInfoTab({ user }: { user: User }) {
  const { language, messages } = useLanguage();
  const texts = useTexts(accountTexts);
  const { updateUser } = useAuth();
  const [name, setName] = useState(user.name ?? "");
  const [saved, setSaved] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const failure = (error: unknown) => profileFailureText(error, messages.auth, texts.profileFailed);

  const store = (record: User) => {
    updateUser(record);
    setSaved(true);
  };
  const saving = useAction(async () => store(await patchOwnName(name.trim())), { failure });
  const uploading = useAction(async (file: File) => store(await uploadOwnAvatar(file)), {
    failure,
  });
  const error = saving.error ?? uploading.error;

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    setSaved(false);
    uploading.setError(null);
    if (name.trim() === "") {
      saving.setError(texts.nameRequired);
      return;
    }
    await saving.run();
  };
  const choose = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (!file) return;
    setSaved(false);
    saving.setError(null);
    await uploading.run(file);
  };

  const picture = resolveAvatarUrl(user.avatar_url);
  const joined = mediumDate(user.created_at, localeOf(language)) ?? texts.notAvailable;
  return (
    <form onSubmit={submit} className="space-y-5" noValidate>
      {error ? <FormMessage tone="error">{error}</FormMessage> : null}
      {saved && !error ? <FormMessage tone="success">{texts.profileUpdated}</FormMessage> : null}
      <div className="flex items-center gap-4">
        {picture ? (
          <img src={picture} alt={texts.avatar} className="h-16 w-16 rounded-full object-cover" />
        ) : (
          <span
            aria-hidden
            className="flex h-16 w-16 items-center justify-center rounded-full bg-brand-600 text-title font-semibold text-white"
          >
            {(user.name?.trim().charAt(0) || "?").toUpperCase()}
          </span>
        )}
        <div className="space-y-1">
          <label htmlFor="profile-avatar" className="block text-body font-medium">
            {texts.avatar}
          </label>
          <input
            id="profile-avatar"
            ref={picker}
            type="file"
            accept={ACCEPTED_PICTURES}
            className="sr-only"
            onChange={(event) => void choose(event)}
          />
          <button
            type="button"
            className={buttonClass("secondary")}
            disabled={uploading.busy}
            onClick={() => picker.current?.click()}
          >
            {uploading.busy ? texts.uploading : texts.chooseAvatar}
          </button>
          <p className="text-caption text-muted">{texts.avatarHint}</p>
        </div>
      </div>
      <TextField
        id="profile-name"
        label={texts.name}
        value={name}
        autoComplete="name"
        onChange={(event) => setName(event.target.value)}
      />
      <div className="space-y-1">
        <TextField id="profile-email" label={texts.email} value={user.email} readOnly disabled />
        <p className="text-caption text-muted">{texts.emailHint}</p>
      </div>
      <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-body">
        <dt className="text-muted">{texts.role}</dt>
        <dd>{user.is_admin === true ? texts.administrator : texts.member}</dd>
        <dt className="text-muted">{texts.company}</dt>
        <dd>{user.company_name || texts.noCompany}</dd>
        <dt className="text-muted">{texts.joined}</dt>
        <dd>{joined}</dd>
      </dl>
      <button type="submit" className={buttonClass("primary")} disabled={saving.busy}>
        {saving.busy ? texts.saving : texts.saveChanges}
      </button>
    </form>
  );
}
