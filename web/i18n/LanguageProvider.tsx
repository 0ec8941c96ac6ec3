"use client";

// The interface language: chosen at start from the stored choice and the web view's preferred
// languages, switchable at any time, and mirrored on the root element's lang attribute.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useState,
  type ReactNode,
} from "react";
import { readItem, writeItem } from "@/lib/storage";
import {
  catalogues,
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

/** What `useLanguage` offers. */
export type LanguageContextValue = {
  /** The current language. */
  language: LanguageCode;
  /** Switches the texts at once and remembers the choice. */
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

/** Holds the interface language for everything below it. */
export function LanguageProvider({ children }: { children: ReactNode }) {
  // Until the start-up choice has run, pages render in English (as the exported documents do).
  const [language, setLanguageState] = useState<LanguageCode>(defaultLanguage);

  useEffect(() => {
    const chosen = chooseLanguage(readItem(LANGUAGE_STORAGE_KEY), preferredLanguages());
    setLanguageState(chosen);
    document.documentElement.lang = chosen;
  }, []);

  const setLanguage = useCallback((code: LanguageCode) => {
    if (!isSupportedLanguage(code)) return;
    setLanguageState(code);
    document.documentElement.lang = code;
    // A refusing storage keeps the choice for this page only.
    writeItem(LANGUAGE_STORAGE_KEY, code);
  }, []);

  const value = useMemo<LanguageContextValue>(
    () => ({ language, setLanguage, messages: catalogues[language], supportedLanguages }),
    [language, setLanguage],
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
