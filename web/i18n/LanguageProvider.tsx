"use client";

// The interface language: chosen at start from the stored choice and the web view's preferred
// languages, switchable at any time, and mirrored on the root element's lang attribute. English is
// built in; another language's shared texts are fetched first and shown once they are in.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { readItem, writeItem } from "@/lib/storage";
import { catalogueLoader } from "./catalogueLoader";
import { en } from "./en";
import {
  chooseLanguage,
  defaultLanguage,
  isSupportedLanguage,
  supportedLanguages,
  type LanguageCode,
  type Messages,
  type TextTable,
} from "./index";

/** Local-storage key of the chosen language. */
export const LANGUAGE_STORAGE_KEY = "tavrel_language";

/**
 * Root-element attribute present while the start-up language's texts are on their way; the page
 * is hidden meanwhile (see globals.css) rather than shown in English.
 */
export const LANGUAGE_LOADING_ATTRIBUTE = "data-language-loading";

/** What `useLanguage` offers. */
export type LanguageContextValue = {
  /** The current language. */
  language: LanguageCode;
  /** Switches the texts as soon as they are in and remembers the choice. */
  setLanguage(code: LanguageCode): void;
  /** The shared catalogue in the current language. */
  messages: Messages;
  /** The offered codes, in picker order. */
  supportedLanguages: readonly LanguageCode[];
};

const LanguageContext = createContext<LanguageContextValue | null>(null);

function preferredLanguages(): readonly string[] {
  if (navigator.languages && navigator.languages.length > 0) return navigator.languages;
  return navigator.language ? [navigator.language] : [];
}

function startupLanguage(): LanguageCode {
  return chooseLanguage(readItem(LANGUAGE_STORAGE_KEY), preferredLanguages());
}

// The start-up language's texts are fetched while the page hydrates, so that they are usually in
// before the provider asks for them.
if (typeof window !== "undefined") void catalogueLoader.load(startupLanguage()).catch(() => {});

type Shown = { language: LanguageCode; messages: Messages; awaiting: boolean };

/** Holds the interface language for everything below it. */
export function LanguageProvider({ children }: { children: ReactNode }) {
  // Until the start-up choice has run, pages render in English (as the exported documents do).
  const [shown, setShown] = useState<Shown>({
    language: defaultLanguage,
    messages: en,
    awaiting: false,
  });
  // The last language asked for: a slower fetch of an earlier choice must not win.
  const wanted = useRef<LanguageCode>(defaultLanguage);

  const show = useCallback((code: LanguageCode, awaiting: boolean) => {
    wanted.current = code;
    const ready = catalogueLoader.loaded(code);
    if (ready !== undefined) {
      setShown({ language: code, messages: ready, awaiting: false });
      return;
    }
    if (awaiting) setShown((current) => ({ ...current, awaiting: true }));
    catalogueLoader.load(code).then(
      (messages) => {
        if (wanted.current === code) setShown({ language: code, messages, awaiting: false });
      },
      (error: unknown) => {
        // The language already shown stays (English at start); the stored choice is kept, so
        // the next start tries again.
        console.error(`The ${code} texts could not be loaded; keeping the texts shown.`, error);
        if (wanted.current === code) setShown((current) => ({ ...current, awaiting: false }));
      },
    );
  }, []);

  useEffect(() => show(startupLanguage(), true), [show]);

  // Before the browser paints, so that the page is never uncovered with the previous texts.
  useLayoutEffect(() => {
    const root = document.documentElement;
    root.lang = shown.language;
    root.toggleAttribute(LANGUAGE_LOADING_ATTRIBUTE, shown.awaiting);
  }, [shown.language, shown.awaiting]);

  const setLanguage = useCallback(
    (code: LanguageCode) => {
      if (!isSupportedLanguage(code)) return;
      // A refusing storage keeps the choice for this page only.
      writeItem(LANGUAGE_STORAGE_KEY, code);
      show(code, false);
    },
    [show],
  );

  const value = useMemo<LanguageContextValue>(
    () => ({
      language: shown.language,
      setLanguage,
      messages: shown.messages,
      supportedLanguages,
    }),
    [shown.language, shown.messages, setLanguage],
  );
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}

/** The current language and its texts; only inside `LanguageProvider`. */
export function useLanguage(): LanguageContextValue {
  const value = useContext(LanguageContext);
  if (value === null) throw new Error("useLanguage must be used inside <LanguageProvider>");
  return value;
}

/** A feature's own texts in the current language. */
export function useTexts<T>(table: TextTable<T>): T {
  return table[useLanguage().language];
}
