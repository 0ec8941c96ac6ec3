import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { silentLevels } from "../audio/levelMeter";
import { RecordingLevel } from "./RecordingLevel";

const noSound =
  "No sound has reached the meeting for 10 seconds. Check that the right input device is chosen and not muted.";

afterEach(() => vi.restoreAllMocks());

function mount(levels: number[]) {
  const view = render(
    <LanguageProvider>
      <RecordingLevel levels={levels} />
    </LanguageProvider>,
  );
  return (next: number[], at: number) => {
    vi.spyOn(performance, "now").mockReturnValue(at);
    view.rerender(
      <LanguageProvider>
        <RecordingLevel levels={next} />
      </LanguageProvider>,
    );
  };
}

describe("recording level", () => {
  // Proves the page shows that it records and how loud the microphone is, bar by bar.
  it("shows the recording dot and the levels as bars", () => {
    const levels = silentLevels().map((_, i) => (i === 0 ? 0.85 : i === 1 ? 0.4 : 0));
    mount(levels);
    expect(screen.getByRole("img", { name: "Recording" })).toBeTruthy();
    const meter = screen.getByRole("meter", { name: "Microphone level" });
    expect(meter.getAttribute("aria-valuenow")).toBe("85");
    const heights = [...meter.children].map((bar) => (bar as HTMLElement).style.height);
    expect(heights).toHaveLength(48);
    expect(heights.slice(0, 3)).toEqual(["100%", "18%", "6%"]);
  });

  it("warns after ten seconds without sound and stops warning at the next sound", () => {
    vi.spyOn(performance, "now").mockReturnValue(0);
    const update = mount(silentLevels());
    act(() => update(silentLevels(), 9_000));
    expect(screen.queryByRole("status")).toBeNull();
    act(() => update(silentLevels(), 10_000));
    expect(screen.getByRole("status").textContent).toBe(noSound);
    act(() =>
      update(
        silentLevels().map(() => 0.5),
        10_080,
      ),
    );
    expect(screen.queryByRole("status")).toBeNull();
  });
});
