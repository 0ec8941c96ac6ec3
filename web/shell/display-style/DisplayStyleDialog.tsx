"use client";

// "Personal style": the account's font size and family, with a live preview.
import { useId, useState } from "react";
import { cssFontFamily, effectiveStyle } from "./displayStyle";
import { saveDisplayStyle } from "./useDisplayStyleSync";
import { useAuth } from "@/shell/session/AuthProvider";
import { useTexts } from "@/i18n/LanguageProvider";
import { DialogActions, ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import { shellTexts } from "@/shell/frame/texts";
import { clampFontSize, fontFamilyOptions, fontSizeLimits } from "./styleOptions";

/** The style dialog of the user menu; mount it only while it is open. */
export function DisplayStyleDialog({ onClose }: { onClose(): void }) {
  const texts = useTexts(shellTexts);
  const { user, updateUser } = useAuth();
  const initial = effectiveStyle(user);
  const [size, setSize] = useState(initial.font_size);
  const [typedSize, setTypedSize] = useState(String(initial.font_size));
  const [family, setFamily] = useState(initial.font_family);
  const sizeId = useId();
  const familyId = useId();
  const options = fontFamilyOptions.some((option) => option.value === family)
    ? fontFamilyOptions
    : [...fontFamilyOptions, { label: family, value: family }];

  const chooseSize = (value: string | number) => {
    const clamped = clampFontSize(value);
    if (clamped === null) return;
    setSize(clamped);
    setTypedSize(String(clamped));
  };

  const saving = useAction(
    async () => {
      await saveDisplayStyle({ font_size: size, font_family: family }, updateUser);
      onClose();
    },
    { failure: () => texts.styleSaveFailed },
  );

  return (
    <ModalDialog
      title={texts.styleTitle}
      description={texts.styleSubtitle}
      closeLabel={texts.close}
      onClose={onClose}
    >
      <form
        className="space-y-5"
        onSubmit={(event) => {
          event.preventDefault();
          void saving.run();
        }}
      >
        <div>
          <label htmlFor={sizeId} className="mb-2 block text-body font-medium">
            {texts.fontSize}
          </label>
          <div className="flex items-center gap-3">
            <input
              type="range"
              min={fontSizeLimits.min}
              max={fontSizeLimits.max}
              step={fontSizeLimits.step}
              value={size}
              aria-label={texts.fontSize}
              onChange={(event) => chooseSize(event.target.value)}
              className="flex-1 accent-brand-600"
            />
            <input
              id={sizeId}
              type="number"
              min={fontSizeLimits.min}
              max={fontSizeLimits.max}
              step={fontSizeLimits.step}
              value={typedSize}
              onChange={(event) => {
                setTypedSize(event.target.value);
                const clamped = clampFontSize(event.target.value);
                if (clamped !== null) setSize(clamped);
              }}
              onBlur={() => setTypedSize(String(size))}
              className="w-20 rounded-control border border-border bg-surface px-2 py-1 text-body focus-visible:outline-2 focus-visible:outline-brand-500"
            />
            <span className="text-body text-muted">px</span>
          </div>
        </div>
        <div>
          <label htmlFor={familyId} className="mb-2 block text-body font-medium">
            {texts.fontFamily}
          </label>
          <select
            id={familyId}
            value={family}
            onChange={(event) => setFamily(event.target.value)}
            className="w-full rounded-control border border-border bg-surface px-3 py-2 text-body focus-visible:outline-2 focus-visible:outline-brand-500"
          >
            {options.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </div>
        <section
          aria-label={texts.preview}
          className="rounded-card border border-border bg-surface-muted p-4"
        >
          <p className="mb-2 text-caption text-muted">{texts.preview}</p>
          <p style={{ fontSize: `${size}px`, fontFamily: cssFontFamily(family) }}>
            {texts.previewSample}
          </p>
          <p className="mt-2 text-caption text-muted" data-testid="style-preview-line">
            {texts.previewLine(size)}
          </p>
        </section>
        <DialogActions
          error={saving.error}
          dismissLabel={texts.cancel}
          onDismiss={onClose}
          submitLabel={saving.busy ? texts.saving : texts.save}
          busy={saving.busy}
        />
      </form>
    </ModalDialog>
  );
}
