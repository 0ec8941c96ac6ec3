import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import {
  generateSummary,
  setAutoSummary,
  setSummaryLanguage,
  type SummaryAnswer,
} from "@/api/meetingSummary";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import {
  useMeetingSummary,
  type MeetingSummary,
  type MeetingSummaryOptions,
  type SummaryClock,
} from "./useMeetingSummary";
import { refusal } from "@/api/testing/refusal";
import { readMeetingSetup, writeMeetingSetup } from "../setup/meetingSetup";

vi.mock("@/api/meetingSummary", () => ({
  generateSummary: vi.fn(),
  setAutoSummary: vi.fn(),
  setSummaryLanguage: vi.fn(),
}));
const generate = vi.mocked(generateSummary);
const switchAuto = vi.mocked(setAutoSummary);
const saveLanguage = vi.mocked(setSummaryLanguage);

const second = 1000;
const minute = 60 * second;
const start = Date.parse("2026-12-17T10:00:00Z");

/** Timers that run only when the test moves the time on. */
function fakeClock(): SummaryClock & { advance(ms: number): Promise<void> } {
  let now = start;
  let nextId = 1;
  let timers: { id: number; at: number; run(): void }[] = [];
  return {
    now: () => now,
    setTimeout(run, ms) {
      timers.push({ id: nextId, at: now + ms, run });
      return nextId++;
    },
    clearTimeout(id) {
      timers = timers.filter((timer) => timer.id !== id);
    },
    async advance(ms) {
      // Answers already given settle first, so the timers they set count from now.
      await act(async () => {});
      const end = now + ms;
      for (;;) {
        const due = timers.filter((timer) => timer.at <= end).sort((a, b) => a.at - b.at)[0];
        if (due === undefined) break;
        timers = timers.filter((timer) => timer !== due);
        now = due.at;
        await act(async () => due.run());
      }
      now = end;
    },
  };
}

const rows = (count: number) => Array.from({ length: count }, (_, i) => ({ text: `line ${i}` }));
const meeting = (fields: Partial<Meeting> = {}): Meeting => ({
  id: "m1",
  project_id: "p1",
  name: "Weekly",
  status: "uploading",
  ...fields,
});
const answer = (fields: Partial<SummaryAnswer>): SummaryAnswer => ({
  text: "",
  language: "en",
  cursor_sequence: null,
  updated_at: null,
  generated: true,
  ...fields,
});
const iso = (ms: number) => new Date(ms).toISOString();

function wrapper({ children }: { children: ReactNode }) {
  return <LanguageProvider>{children}</LanguageProvider>;
}

function renderSummary(options: Partial<MeetingSummaryOptions>) {
  const clock = fakeClock();
  const sendRoomCommand = vi.fn(() => true);
  const props: MeetingSummaryOptions = {
    meeting: meeting(),
    rows: [],
    owner: true,
    live: true,
    recording: true,
    elapsedSeconds: 0,
    sendRoomCommand,
    clock,
    ...options,
  };
  const view = renderHook((current: MeetingSummaryOptions) => useMeetingSummary(current), {
    initialProps: props,
    wrapper,
  });
  const update = (changes: Partial<MeetingSummaryOptions>) => {
    Object.assign(props, changes);
    view.rerender({ ...props });
  };
  return { ...view, clock, sendRoomCommand, update };
}

beforeEach(() => {
  generate.mockReset();
  switchAuto.mockReset();
  saveLanguage.mockReset();
  localStorage.clear();
});

describe("automatic summary", () => {
  it("writes the first summary at 3 minutes, the next after 10 minutes and 100 more rows", async () => {
    const { result, clock, update, sendRoomCommand } = renderSummary({
      rows: rows(40),
      elapsedSeconds: 120,
    });
    await clock.advance(minute);
    expect(generate).not.toHaveBeenCalled();

    generate.mockResolvedValueOnce(
      answer({ text: "First", cursor_sequence: 39, updated_at: iso(start + 2 * minute) }),
    );
    update({ elapsedSeconds: 180 });
    await clock.advance(minute);
    expect(generate).toHaveBeenCalledTimes(1);
    expect(generate.mock.calls[0]).toEqual([
      "m1",
      expect.objectContaining({ language: "en", timezone: expect.any(String) }),
    ]);
    expect(result.current.text).toBe("First");
    expect(sendRoomCommand).toHaveBeenCalledWith({
      type: "summary_updated",
      text: "First",
      updated_at: iso(start + 2 * minute),
      language: "en",
    });

    // 100 more rows come in; the age counts from the first summary.
    update({ rows: rows(140), elapsedSeconds: 300 });
    await clock.advance(9 * minute);
    expect(generate).toHaveBeenCalledTimes(1);
    generate.mockResolvedValueOnce(
      answer({ text: "Second", cursor_sequence: 139, updated_at: iso(start + 12 * minute) }),
    );
    await clock.advance(minute);
    expect(generate).toHaveBeenCalledTimes(2);
    expect(result.current.text).toBe("Second");
  });

  it("tries a kept summary again 12 seconds after the answer", async () => {
    generate.mockResolvedValue(answer({ generated: false }));
    const { clock } = renderSummary({ rows: rows(40), elapsedSeconds: 200 });
    await clock.advance(0);
    expect(generate).toHaveBeenCalledTimes(1);
    await clock.advance(11 * second);
    expect(generate).toHaveBeenCalledTimes(1);
    await clock.advance(second);
    expect(generate).toHaveBeenCalledTimes(2);
  });

  it.each<[string, Partial<MeetingSummaryOptions>]>([
    ["for a viewer", { owner: false }],
    ["when the session is not live", { live: false }],
    ["for a meeting from a file", { meeting: meeting({ audio_source_mode: "file_upload" }) }],
    ["in a group call", { meeting: meeting({ meeting_mode: "conference" }) }],
    ["while switched off", { meeting: meeting({ auto_summary_enabled: false }) }],
    ["while a reset is pending", { meeting: meeting({ meeting_summary_reset_pending: true }) }],
  ])("does not run %s", async (_name, options) => {
    const { clock } = renderSummary({ rows: rows(200), elapsedSeconds: 900, ...options });
    await clock.advance(10 * minute);
    expect(generate).not.toHaveBeenCalled();
  });
});

describe("automatic summary switch", () => {
  it.each<[string, unknown, string]>([
    ["with the fixed text", new Error("offline"), "Could not update automatic summary settings."],
    ["with the server's detail", refusal(400, { detail: "Not yours" }), "Not yours"],
  ])("goes back when saving fails, %s", async (_name, failure, message) => {
    switchAuto.mockRejectedValueOnce(failure);
    const { result } = renderSummary({ live: false });
    await act(() => result.current.setAutoEnabled(false));
    expect(switchAuto).toHaveBeenCalledWith("m1", false);
    expect(result.current.autoEnabled).toBe(true);
    expect(result.current.error).toBe(message);
  });

  it("stops the schedule once switched off", async () => {
    switchAuto.mockResolvedValueOnce(meeting({ auto_summary_enabled: false }));
    const { result, clock, update } = renderSummary({ rows: rows(40), elapsedSeconds: 60 });
    await act(() => result.current.setAutoEnabled(false));
    update({ elapsedSeconds: 600 });
    await clock.advance(2 * minute);
    expect(generate).not.toHaveBeenCalled();
  });
});

describe("requests of the user and of the ended meeting", () => {
  it.each<[string, number, boolean, boolean]>([
    ["99 new rows", 99, false, false],
    ["100 new rows", 100, false, true],
    ["4 new rows with a summary mail", 4, true, false],
    ["5 new rows with a summary mail", 5, true, true],
  ])("final summary with %s", async (_name, count, endedWithMail, sent) => {
    generate.mockResolvedValue(answer({ text: "Final" }));
    const { result } = renderSummary({ live: false, recording: false, rows: rows(count) });
    await act(async () => result.current.requestFinal({ endedWithMail }));
    expect(generate.mock.calls).toEqual(
      sent ? [["m1", expect.objectContaining({ final: true })]] : [],
    );
  });

  it("asks for 5 new rows before a request without options", async () => {
    const { result } = renderSummary({ live: false, rows: rows(4) });
    await act(() => result.current.requestManual());
    expect(generate).not.toHaveBeenCalled();
    expect(result.current.error).toMatch(/at least 5 new lines/);
  });

  it("sends a request with options at any time and shows the server's detail on failure", async () => {
    generate.mockRejectedValueOnce(refusal(429, { detail: "Summary quota reached" }));
    const { result } = renderSummary({
      live: false,
      meeting: meeting({ summary_language: "ja-JP" }),
    });
    await act(() => result.current.requestManual({ template_id: "concise", prompt: "Short" }));
    expect(generate).toHaveBeenCalledWith("m1", {
      language: "ja",
      timezone: expect.any(String),
      manual: true,
      options: { template_id: "concise", prompt: "Short" },
    });
    expect(result.current.error).toBe("Summary quota reached");
    generate.mockRejectedValueOnce(new Error("offline"));
    await act(() => result.current.requestManual({ prompt: "Again" }));
    expect(result.current.error).toBe("Could not generate meeting summary.");
  });
});

describe("a summary published to the live meeting", () => {
  const loaded = meeting({
    meeting_summary: "Loaded",
    meeting_summary_language: "en",
    last_summary_at: iso(start),
  });
  it.each<[string, string | null, string | null, [string, string | null, string | null]]>([
    ["a newer one is shown", iso(start + minute), "ja", ["Newer", "ja", iso(start + minute)]],
    ["an older one is ignored", iso(start - minute), "ja", ["Loaded", "en", iso(start)]],
    ["one without time or language is shown", null, null, ["Newer", "en", iso(start)]],
  ])("%s", (_name, updatedAt, language, shown) => {
    const { result } = renderSummary({ owner: false, live: false, meeting: loaded });
    act(() => result.current.adopt({ text: "Newer", language, updatedAt }));
    const { text, language: shownLanguage, updatedAt: shownAt } = result.current;
    expect([text, shownLanguage, shownAt]).toEqual(shown);
  });
});

describe("summary language chosen on the page", () => {
  const storedSetup = {
    autoStart: false,
    audioSourceMode: "input_only",
    speechLanguages: ["en"],
    enableTranslation: false,
    translationMode: "one_way" as const,
    ttsEnabled: false,
    summaryLanguage: "en",
  };
  // The page's choice wins over the meeting's and the set-up's for every kind of request.
  type Page = {
    summary: MeetingSummary;
    update(changes: Partial<MeetingSummaryOptions>): void;
    clock: ReturnType<typeof fakeClock>;
  };
  it.each<[string, (page: Page) => Promise<void>]>([
    ["the user's request", ({ summary }) => act(() => summary.requestManual({ prompt: "S" }))],
    [
      "the final summary",
      ({ summary }) => act(async () => summary.requestFinal({ endedWithMail: true })),
    ],
    // The meeting reaches the age of a first summary.
    [
      "the automatic summary",
      async ({ update, clock }) => {
        update({ elapsedSeconds: 200 });
        await clock.advance(minute);
      },
    ],
  ])("is used by %s and saved", async (_name, request) => {
    writeMeetingSetup("m1", storedSetup);
    saveLanguage.mockResolvedValueOnce(meeting({ summary_language: "vi" }));
    generate.mockResolvedValue(answer({ text: "Tóm tắt" }));
    const { result, update, clock } = renderSummary({
      meeting: meeting({ summary_language: "ja-JP" }),
      setupLanguage: "en",
      rows: rows(40),
      elapsedSeconds: 100,
    });
    expect(result.current.languageChoice).toBe("ja");
    await act(() => result.current.chooseLanguage("vi"));
    expect(saveLanguage).toHaveBeenCalledWith("m1", "vi");
    expect(readMeetingSetup("m1")?.summaryLanguage).toBe("vi");
    expect(result.current.languageChoice).toBe("vi");

    expect(generate).not.toHaveBeenCalled();
    await request({ summary: result.current, update, clock });
    expect(generate).toHaveBeenCalledWith("m1", expect.objectContaining({ language: "vi" }));
  });

  it("asks in the interface language when the page chooses it", async () => {
    saveLanguage.mockResolvedValueOnce(meeting({ summary_language: "ui" }));
    generate.mockResolvedValue(answer({}));
    const { result } = renderSummary({ live: false, meeting: meeting({ summary_language: "ja" }) });
    await act(() => result.current.chooseLanguage("ui"));
    await act(() => result.current.requestManual({ prompt: "Short" }));
    expect(result.current.languageChoice).toBe("ui");
    expect(generate).toHaveBeenCalledWith("m1", expect.objectContaining({ language: "en" }));
  });

  it.each<[string, unknown, string]>([
    ["with the fixed text", new Error("offline"), "Could not update the summary language."],
    ["with the server's detail", refusal(403, { detail: "Not yours" }), "Not yours"],
  ])("goes back when saving fails, %s", async (_name, failure, message) => {
    writeMeetingSetup("m1", storedSetup);
    saveLanguage.mockRejectedValueOnce(failure);
    const { result } = renderSummary({ live: false, meeting: meeting({ summary_language: "ja" }) });
    await act(() => result.current.chooseLanguage("vi"));
    expect(result.current.languageChoice).toBe("ja");
    expect(result.current.error).toBe(message);
    expect(readMeetingSetup("m1")?.summaryLanguage).toBe("en");
  });
});
