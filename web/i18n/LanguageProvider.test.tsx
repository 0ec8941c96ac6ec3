import { act, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LANGUAGE_STORAGE_KEY, LanguageProvider, useLanguage } from "@/i18n/LanguageProvider";

function Probe() {
  const { language, messages, setLanguage } = useLanguage();
  return (
    <button type="button" onClick={() => setLanguage("vi")}>
      {language}:{messages.common.japanese}
    </button>
  );
}

function preferLanguages(languages: string[]) {
  vi.spyOn(navigator, "languages", "get").mockReturnValue(languages);
}

describe("LanguageProvider", () => {
  beforeEach(() => {
    localStorage.clear();
    document.documentElement.lang = "en";
  });
  afterEach(() => vi.restoreAllMocks());

  // Proves the start-up choice reaches the texts and the root element.
  it.each<[string, string | null, string[], string, string]>([
    ["preferred French then Japanese", null, ["fr-FR", "ja-JP"], "ja", "日本語"],
    ["stored vi over preferred Japanese", "vi", ["ja-JP"], "vi", "Tiếng Nhật"],
    ["stored ko ignored, Brazilian Portuguese", "ko", ["pt-BR"], "en", "Japanese"],
  ])("%s", (_name, stored, preferred, language, japaneseName) => {
    if (stored !== null) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    preferLanguages(preferred);
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    expect(screen.getByRole("button")).toHaveTextContent(`${language}:${japaneseName}`);
    expect(document.documentElement.lang).toBe(language);
  });

  // Proves a switch changes the texts at once, is stored, and sets the lang attribute.
  it("switches and remembers the language", () => {
    preferLanguages(["en-US"]);
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    act(() => screen.getByRole("button").click());
    expect(screen.getByRole("button")).toHaveTextContent("vi:Tiếng Nhật");
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("vi");
    expect(document.documentElement.lang).toBe("vi");
  });

  // Proves a storage that refuses access leaves the page working in the preferred language.
  it("works when storage refuses access", () => {
    preferLanguages(["ja"]);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    act(() => screen.getByRole("button").click());
    expect(screen.getByRole("button")).toHaveTextContent("vi:");
  });

  // Proves the hook refuses to run outside its provider, with the fixed message.
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useLanguage())).toThrow(
      "useLanguage must be used inside <LanguageProvider>",
    );
  });
});
