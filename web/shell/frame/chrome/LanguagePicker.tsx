"use client";

// Three buttons with flag and short label; the current language is pressed.
import { languageDetails } from "@/i18n";
import { useLanguage } from "@/i18n/LanguageProvider";

/** The language picker of the user menu. */
export function LanguagePicker() {
  const { language, setLanguage, supportedLanguages, messages } = useLanguage();
  const names = {
    en: messages.common.english,
    ja: messages.common.japanese,
    vi: messages.common.vietnamese,
  };
  return (
    <div role="group" aria-label={messages.common.language} className="flex gap-1 px-2 py-1">
      {supportedLanguages.map((code) => {
        const details = languageDetails[code];
        const pressed = code === language;
        return (
          <button
            key={code}
            type="button"
            aria-pressed={pressed}
            title={names[code]}
            aria-label={names[code]}
            data-language={code}
            onClick={() => setLanguage(code)}
            className={`no-drag flex flex-1 items-center justify-center gap-1.5 rounded-control border px-2 py-1.5 text-caption font-semibold focus-visible:outline-2 focus-visible:outline-brand-500 ${
              pressed
                ? "border-brand-500 bg-brand-50 text-brand-700 dark:bg-brand-900/40 dark:text-brand-200"
                : "border-border text-muted hover:bg-surface-muted"
            }`}
          >
            <img src={details.flag} alt="" width={18} height={12} className="rounded-[2px]" />
            {details.shortLabel}
          </button>
        );
      })}
    </div>
  );
}
