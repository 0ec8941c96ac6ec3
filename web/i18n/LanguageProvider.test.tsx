import { act, render, renderHook, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { catalogueLoader } from "@/i18n/catalogueLoader";
import {
  LANGUAGE_LOADING_ATTRIBUTE,
  LANGUAGE_STORAGE_KEY,
  LanguageProvider,
  useLanguage,
} from "@/i18n/LanguageProvider";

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
  ])("%s", async (_name, stored, preferred, language, japaneseName) => {
    if (stored !== null) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    preferLanguages(preferred);
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    // The first fetch of a catalogue compiles its module, which a busy machine may take a while over.
    await waitFor(
      () => expect(screen.getByRole("button")).toHaveTextContent(`${language}:${japaneseName}`),
      { timeout: 4000 },
    );
    expect(document.documentElement.lang).toBe(language);
    expect(document.documentElement.hasAttribute(LANGUAGE_LOADING_ATTRIBUTE)).toBe(false);
  });

  // Proves a switch changes the texts once they are in, is stored, and sets the lang attribute.
  it("switches and remembers the language", async () => {
    preferLanguages(["en-US"]);
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    act(() => screen.getByRole("button").click());
    await waitFor(() => expect(screen.getByRole("button")).toHaveTextContent("vi:Tiếng Nhật"), {
      timeout: 4000,
    });
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("vi");
    expect(document.documentElement.lang).toBe("vi");
  });

  // Proves a storage that refuses access leaves the page working in the preferred language.
  it("works when storage refuses access", async () => {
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
    await waitFor(() => expect(screen.getByRole("button")).toHaveTextContent("vi:"));
  });

  // Proves a start in another language hides the page until its texts are in, never showing
  // them in English meanwhile.
  it("hides the page while the start-up language's texts arrive", async () => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, "ja");
    let arrive: () => void = () => {};
    const real = catalogueLoader.load.bind(catalogueLoader);
    vi.spyOn(catalogueLoader, "loaded").mockReturnValue(undefined);
    vi.spyOn(catalogueLoader, "load").mockImplementation(
      (code) => new Promise((resolve) => (arrive = () => resolve(real(code)))),
    );
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    await waitFor(() =>
      expect(document.documentElement.hasAttribute(LANGUAGE_LOADING_ATTRIBUTE)).toBe(true),
    );
    expect(screen.getByRole("button")).toHaveTextContent("en:");
    act(() => arrive());
    await waitFor(() => expect(screen.getByRole("button")).toHaveTextContent("ja:日本語"));
    expect(document.documentElement.hasAttribute(LANGUAGE_LOADING_ATTRIBUTE)).toBe(false);
    expect(document.documentElement.lang).toBe("ja");
  });

  // Proves a failed fetch uncovers the page in English, says so, and keeps the stored choice.
  it("falls back to English when the chosen texts cannot be loaded", async () => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, "vi");
    const logged = vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(catalogueLoader, "loaded").mockReturnValue(undefined);
    vi.spyOn(catalogueLoader, "load").mockRejectedValue(new Error("chunk failed"));
    render(
      <LanguageProvider>
        <Probe />
      </LanguageProvider>,
    );
    await waitFor(() => expect(logged).toHaveBeenCalled());
    await waitFor(() =>
      expect(document.documentElement.hasAttribute(LANGUAGE_LOADING_ATTRIBUTE)).toBe(false),
    );
    expect(String(logged.mock.calls[0]?.[0])).toContain("vi texts could not be loaded");
    expect(screen.getByRole("button")).toHaveTextContent("en:Japanese");
    expect(document.documentElement.lang).toBe("en");
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("vi");
  });

  // Proves the hook refuses to run outside its provider, with the fixed message.
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useLanguage())).toThrow(
      "useLanguage must be used inside <LanguageProvider>",
    );
  });
});
