import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { DownloadView } from "./DownloadView";
import { PrivacyView } from "./PrivacyView";

const query = vi.hoisted(() => ({ value: "" }));
vi.mock("next/navigation", () => ({ useSearchParams: () => new URLSearchParams(query.value) }));

afterEach(() => {
  query.value = "";
});

describe("download page", () => {
  // Proves a platform without an address gets a disabled "Download unavailable" button.
  it.each<[string, { windowsUrl?: string; macosUrl?: string }, number, string[]]>([
    ["this build", {}, 2, []],
    [
      "a Windows address",
      { windowsUrl: "https://example.com/tavrel.exe", macosUrl: "" },
      1,
      ["https://example.com/tavrel.exe"],
    ],
  ])("%s", (_name, props, unavailable, links) => {
    render(
      <LanguageProvider>
        <DownloadView {...props} />
      </LanguageProvider>,
    );
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(
      "Download Tavrel for desktop",
    );
    const disabled = screen.queryAllByRole("button", { name: "Download unavailable" });
    expect(disabled).toHaveLength(unavailable);
    disabled.forEach((button) => expect(button).toBeDisabled());
    expect(screen.queryAllByRole("link").map((a) => a.getAttribute("href"))).toEqual(links);
  });
});

describe("privacy page", () => {
  // Proves "l" picks the policy's language and "returnTo" the back link, only when it is internal.
  it.each<[string, string, string, string]>([
    ["defaults", "", "Privacy Policy", "/dashboard"],
    [
      "Japanese and a return",
      "l=ja&returnTo=%2Fprojects%3Fx%3D1",
      "プライバシーポリシー",
      "/projects?x=1",
    ],
    [
      "Vietnamese, outside return refused",
      "l=VI&returnTo=%2F%2Fevil.example",
      "Chính sách quyền riêng tư",
      "/dashboard",
    ],
    ["unknown language", "l=ko", "Privacy Policy", "/dashboard"],
  ])("%s", (_name, search, title, back) => {
    query.value = search;
    render(
      <LanguageProvider>
        <PrivacyView />
      </LanguageProvider>,
    );
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(title);
    expect(screen.getAllByRole("link")[0]).toHaveAttribute("href", back);
  });
});
