"use client";

// The dashboard's "Language and time zone": asks once when the account lacks either, and opens
// from its button at any time.
import { Globe } from "lucide-react";
import { useEffect, useId, useMemo, useRef, useState } from "react";
import { getMe, patchPreferences } from "@/api/auth";
import type { User } from "@/api/types";
import { readItem } from "@/lib/storage";
import { useAuth } from "@/shell/session/AuthProvider";
import { LANGUAGE_STORAGE_KEY, useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import {
  createPerUserLoader,
  hasPreferences,
  interfaceLanguageFor,
  proposedPreferences,
} from "./preferences";
import { preferencesTexts } from "./texts";
import { timeZoneOptions } from "./timeZones";

const loadRecordFor = createPerUserLoader(getMe);

function knownTimeZones(): string[] {
  return typeof Intl.supportedValuesOf === "function" ? Intl.supportedValuesOf("timeZone") : [];
}

function webViewTimeZone(): string | null {
  return Intl.DateTimeFormat().resolvedOptions().timeZone || null;
}

/** The button that opens the dialog, and the dialog itself when it is due. */
export function AccountPreferences() {
  const texts = useTexts(preferencesTexts);
  const { user, updateUser } = useAuth();
  const [open, setOpen] = useState(false);
  const userId = user?.id ?? null;
  const missing = user !== null && !hasPreferences(user);
  const latestUser = useRef(user);
  latestUser.current = user;

  useEffect(() => {
    if (userId === null || !missing) return;
    let live = true;
    loadRecordFor(userId).then(
      (loaded) => {
        const current = latestUser.current;
        if (!live || current === null || current.id !== userId) return;
        if (hasPreferences(loaded)) updateUser({ ...current, ...loaded });
        else if (!hasPreferences(current)) setOpen(true);
      },
      () => undefined, // The next visit of the dashboard asks again.
    );
    return () => {
      live = false;
    };
  }, [userId, missing, updateUser]);

  if (user === null) return null;
  return (
    <>
      <button
        type="button"
        onClick={() => setOpen(true)}
        className="inline-flex items-center gap-2 rounded-control border border-border px-3 py-1.5 text-body hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-brand-500"
      >
        <Globe size={16} aria-hidden />
        {texts.title}
      </button>
      {open ? <PreferencesDialog user={user} onClose={() => setOpen(false)} /> : null}
    </>
  );
}

function PreferencesDialog({ user, onClose }: { user: User; onClose(): void }) {
  const texts = useTexts(preferencesTexts);
  const { messages, setLanguage, supportedLanguages } = useLanguage();
  const { user: currentUser, updateUser } = useAuth();
  const latestUser = useRef(currentUser);
  latestUser.current = currentUser;
  const initial = useMemo(
    () => proposedPreferences(user, readItem(LANGUAGE_STORAGE_KEY), webViewTimeZone()),
    [user],
  );
  const [language, setChosenLanguage] = useState(initial.language);
  const [timezone, setTimezone] = useState(initial.timezone);
  const zones = useMemo(
    () => timeZoneOptions([...knownTimeZones(), initial.timezone], new Date()),
    [initial],
  );
  const languageId = useId();
  const zoneId = useId();
  const names = {
    en: messages.common.english,
    ja: messages.common.japanese,
    vi: messages.common.vietnamese,
  };

  // The reply replaces the record only while the same user is still signed in.
  const keepReply = (reply: User) => {
    if (latestUser.current?.id === reply.id) updateUser(reply);
  };

  const saving = useAction(
    async () => {
      const reply = await patchPreferences({ language, timezone });
      keepReply(reply);
      setLanguage(interfaceLanguageFor(reply.language));
      onClose();
    },
    { failure: () => texts.saveFailed, staysBusy: true },
  );

  // "Later" and the close button keep what is shown, quietly.
  const later = () => {
    patchPreferences({ language, timezone }).then(keepReply, () => undefined);
    onClose();
  };

  const field =
    "w-full rounded-control border border-border bg-surface px-3 py-2 text-body focus-visible:outline-2 focus-visible:outline-brand-500";
  return (
    <ModalDialog
      title={texts.title}
      description={texts.subtitle}
      closeLabel={texts.close}
      onClose={later}
    >
      <form
        className="space-y-4"
        onSubmit={(event) => {
          event.preventDefault();
          void saving.run();
        }}
      >
        <div>
          <label htmlFor={languageId} className="mb-1.5 block text-body font-medium">
            {texts.language}
          </label>
          <select
            id={languageId}
            value={language}
            onChange={(event) => setChosenLanguage(event.target.value)}
            className={field}
          >
            {supportedLanguages.map((code) => (
              <option key={code} value={code}>
                {names[code]}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label htmlFor={zoneId} className="mb-1.5 block text-body font-medium">
            {texts.timeZone}
          </label>
          <select
            id={zoneId}
            value={timezone}
            onChange={(event) => setTimezone(event.target.value)}
            className={field}
          >
            {zones.map((option) => (
              <option key={option.zone} value={option.zone}>
                {option.label}
              </option>
            ))}
          </select>
        </div>
        <DialogActions
          error={saving.error}
          dismissLabel={texts.later}
          onDismiss={later}
          submitLabel={saving.busy ? texts.saving : texts.save}
          busy={saving.busy}
        />
      </form>
    </ModalDialog>
  );
}
