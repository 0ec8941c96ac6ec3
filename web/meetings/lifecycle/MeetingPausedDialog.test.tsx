import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { deferred } from "@/api/testing/fakeBackend";
import { MeetingPausedDialog } from "./MeetingPausedDialog";
import { lifecycleTexts } from "./texts";

const texts = lifecycleTexts.en.paused;

function renderDialog(onContinue: () => Promise<string | null>) {
  const onEnd = vi.fn();
  render(
    <MeetingPausedDialog
      texts={texts}
      closeLabel="Close"
      failedText="Could not resume meeting."
      onEnd={onEnd}
      onContinue={onContinue}
      onContinued={vi.fn()}
    />,
  );
  return { onEnd };
}

describe("meeting paused dialog", () => {
  it("tells why the meeting stopped and leaves it on End meeting", () => {
    const { onEnd } = renderDialog(vi.fn());
    const dialog = screen.getByRole("dialog", { name: "Meeting paused" });
    expect(dialog).toHaveTextContent(
      "The meeting stopped automatically because there was no new transcript for 15 minutes.",
    );
    fireEvent.click(screen.getByRole("button", { name: "End meeting" }));
    expect(onEnd).toHaveBeenCalledTimes(1);
  });

  // Proves Continue shows it is running and keeps the dialog with the failure when it fails.
  it("continues, and shows a failure", async () => {
    const answer = deferred<string | null>();
    renderDialog(() => answer.promise);
    fireEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(screen.getByRole("button", { name: "Continuing…" })).toBeDisabled();
    answer.resolve("Could not resume meeting.");
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not resume meeting.");
    expect(screen.getByRole("button", { name: "Continue" })).toBeEnabled();
  });
});
