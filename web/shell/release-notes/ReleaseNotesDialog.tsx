"use client";

// "What’s new in Tavrel": the running version's notes, shown once on the dashboard and project
// pages until the user closes them.
import { usePathname } from "next/navigation";
import { useEffect, useState } from "react";
import { buildSettings } from "@/lib/config";
import { storageArea } from "@/lib/storage";
import { useLanguage, useTexts } from "@/i18n/LanguageProvider";
import { ModalDialog } from "@/ui/ModalDialog";
import { shellTexts } from "@/shell/frame/texts";
import {
  dialogItems,
  markReleaseNotesSeen,
  readReleaseNotesMarker,
  releaseToAnnounce,
} from "./releaseNotes";
import { ReleaseItemView } from "./ReleaseItemView";
import { releases } from "./releases";
import { buttonClass } from "@/ui/Button";

/** Opens the dialog when the signed-in user has not yet seen this version's notes. */
export function ReleaseNotesDialog({ signedIn }: { signedIn: boolean }) {
  const { language } = useLanguage();
  const texts = useTexts(shellTexts);
  const path = usePathname();
  // Read after mount (the exported document has no storage) and again on sign-in or navigation,
  // so that the start-up seeding and other tabs are seen.
  const [marker, setMarker] = useState<string | null | undefined>(undefined);
  useEffect(() => {
    const storage = storageArea();
    setMarker(storage === null ? null : readReleaseNotesMarker(storage));
  }, [signedIn, path]);

  const release =
    marker === undefined
      ? null
      : releaseToAnnounce({
          signedIn,
          path,
          marker,
          clientVersion: buildSettings.clientVersion,
          releases,
        });
  if (release === null) return null;

  const close = () => {
    const storage = storageArea();
    if (storage !== null) markReleaseNotesSeen(storage, buildSettings.clientVersion);
    setMarker(buildSettings.clientVersion);
  };

  return (
    <ModalDialog
      title={texts.whatsNew}
      description={texts.version(release.version)}
      closeLabel={texts.close}
      onClose={close}
      className="max-w-lg"
    >
      <ul className="space-y-3">
        {dialogItems(release).map((item) => (
          <ReleaseItemView
            key={item.text.en.title}
            item={item}
            language={language}
            card={item.featured === true}
            onAction={close}
          />
        ))}
      </ul>
      <div className="mt-5 flex justify-end">
        <button type="button" onClick={close} className={buttonClass("primary")}>
          {texts.gotIt}
        </button>
      </div>
    </ModalDialog>
  );
}
