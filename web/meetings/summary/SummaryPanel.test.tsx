import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { fetchSummaryTemplates } from "@/api/meetingSummary";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { SummaryPanel, type SummaryPanelProps } from "./SummaryPanel";
import type { MeetingSummary } from "./useMeetingSummary";

vi.mock("@/api/meetingSummary", () => ({ fetchSummaryTemplates: vi.fn() }));
const templates = vi.mocked(fetchSummaryTemplates);

function summary(fields: Partial<MeetingSummary> = {}): MeetingSummary {
  return {
    text: "",
    language: null,
    updatedAt: null,
    busy: false,
    error: null,
    autoEnabled: true,
    setAutoEnabled: vi.fn(async () => {}),
    languageChoice: "ui",
    chooseLanguage: vi.fn(async () => {}),
    requestManual: vi.fn(async () => {}),
    requestFinal: vi.fn(),
    ...fields,
  };
}

function show(props: Partial<SummaryPanelProps> = {}) {
  const shown = props.summary ?? summary();
  render(
    <LanguageProvider>
      <SummaryPanel summary={shown} canGenerate showSwitch={false} {...props} />
    </LanguageProvider>,
  );
  return shown;
}

beforeEach(() => {
  templates.mockReset();
});

describe("summary panel", () => {
  it("shows the summary as plain text with its time", () => {
    show({
      summary: summary({ text: "<b>Decisions</b>\n- ship", updatedAt: "2026-12-17T09:30:00Z" }),
    });
    expect(screen.getByText(/<b>Decisions<\/b>/)).toBeInTheDocument();
    expect(document.querySelector("b")).toBeNull();
    expect(screen.getByText(/^Updated /)).toBeInTheDocument();
  });

  it.each<[string, Partial<MeetingSummary>, string]>([
    ["no summary", {}, "No summary yet."],
    [
      "an error",
      { error: "Could not generate meeting summary." },
      "Could not generate meeting summary.",
    ],
    ["a request under way", { busy: true }, "Generating…"],
  ])("shows %s", (_name, fields, text) => {
    show({ summary: summary(fields) });
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it("asks for a summary without options", () => {
    const shown = show();
    fireEvent.click(screen.getByRole("button", { name: "Generate summary" }));
    expect(shown.requestManual).toHaveBeenCalledWith({ template_id: undefined, prompt: undefined });
  });

  it("asks with the chosen template and prompt", async () => {
    templates.mockResolvedValue([
      { id: "concise", scope: "builtin", name: "concise" },
      { id: "t9", scope: "personal", name: "My minutes" },
    ]);
    const shown = show();
    const details = screen.getByText("Template and prompt").closest("details")!;
    details.open = true;
    fireEvent(details, new Event("toggle"));
    await waitFor(() =>
      expect(screen.getByRole("option", { name: "My minutes" })).toBeInTheDocument(),
    );
    expect(screen.getByRole("option", { name: "Concise" })).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("Template"), { target: { value: "t9" } });
    fireEvent.change(screen.getByLabelText("Prompt"), { target: { value: "  Action items  " } });
    fireEvent.click(screen.getByRole("button", { name: "Generate summary" }));
    expect(shown.requestManual).toHaveBeenCalledWith({ template_id: "t9", prompt: "Action items" });
  });

  it("says when the templates cannot load", async () => {
    templates.mockRejectedValue(new Error("offline"));
    show();
    fireEvent(screen.getByText("Template and prompt").closest("details")!, new Event("toggle"));
    expect(await screen.findByText("Could not load summary templates.")).toBeInTheDocument();
  });

  it("gives viewers the text only", () => {
    show({ canGenerate: false, summary: summary({ text: "Summary" }) });
    expect(screen.queryByRole("button", { name: "Generate summary" })).toBeNull();
    expect(screen.queryByLabelText("Summary language")).toBeNull();
    expect(screen.queryByRole("switch")).toBeNull();
  });

  it("lets the owner switch the automatic summary", () => {
    const shown = show({ showSwitch: true });
    const toggle = screen.getByRole("switch", { name: "Automatic summary" });
    expect(toggle).toBeChecked();
    fireEvent.click(toggle);
    expect(shown.setAutoEnabled).toHaveBeenCalledWith(false);
  });
});

describe("summary language picker", () => {
  it.each<[string, string, string]>([
    ["the interface language", "ui", "Same as the app language"],
    ["an offered language", "ja", "Japanese"],
    ["a language the list lacks, upper-cased", "xx", "XX"],
  ])("shows %s as chosen", (_name, choice, label) => {
    show({ summary: summary({ languageChoice: choice }) });
    const picker = screen.getByLabelText<HTMLSelectElement>("Summary language");
    expect(picker.value).toBe(choice);
    expect(picker.selectedOptions[0]?.textContent).toBe(label);
  });

  it("offers the interface language and the speech languages, and passes the choice on", () => {
    const shown = show();
    const picker = screen.getByLabelText<HTMLSelectElement>("Summary language");
    expect(picker.options).toHaveLength(61);
    fireEvent.change(picker, { target: { value: "vi" } });
    expect(shown.chooseLanguage).toHaveBeenCalledWith("vi");
  });
});
