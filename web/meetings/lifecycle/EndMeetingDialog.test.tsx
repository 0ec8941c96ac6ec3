import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { SummaryTemplate } from "@/api/meetingSummary";
import { EndMeetingDialog } from "./EndMeetingDialog";
import type { EndRequest } from "./endFlow";
import { lifecycleTexts } from "./texts";

const texts = lifecycleTexts.en.endDialog;
const templates: SummaryTemplate[] = [{ id: "t1", scope: "company", name: "Sales call" }];

function renderDialog(onEnd = vi.fn(async (_request: EndRequest) => null as string | null)) {
  const onCancel = vi.fn();
  render(
    <EndMeetingDialog
      texts={texts}
      onEnd={onEnd}
      onCancel={onCancel}
      loadTemplates={async () => templates}
    />,
  );
  return { onEnd, onCancel };
}

describe("end dialog", () => {
  // Proves the note, the guests and the chosen template reach the end request.
  it("ends with the note, the guests and the template", async () => {
    const { onEnd } = renderDialog();
    fireEvent.change(screen.getByLabelText("Closing note"), { target: { value: "Ship it" } });
    fireEvent.change(screen.getByLabelText("Mail the summary to guests"), {
      target: { value: "a@x.co, b@y.org" },
    });
    fireEvent.change(await screen.findByLabelText("Summary template"), {
      target: { value: "t1" },
    });
    fireEvent.click(screen.getByRole("button", { name: "End meeting" }));
    await waitFor(() => expect(onEnd).toHaveBeenCalledTimes(1));
    expect(onEnd).toHaveBeenCalledWith({
      note: "Ship it",
      guests: ["a@x.co", "b@y.org"],
      templateId: "t1",
    });
  });

  // Proves a wrong address is named and nothing ends until it is fixed.
  it("refuses addresses that are not valid", async () => {
    const { onEnd } = renderDialog();
    fireEvent.change(screen.getByLabelText("Mail the summary to guests"), {
      target: { value: "a@x.co nobody" },
    });
    fireEvent.click(screen.getByRole("button", { name: "End meeting" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "These e-mail addresses are not valid: nobody",
    );
    expect(onEnd).not.toHaveBeenCalled();
  });

  // Proves the keyboard: Ctrl+Enter in a field ends, Escape cancels.
  it("works from the keyboard", async () => {
    const { onEnd, onCancel } = renderDialog();
    const note = screen.getByLabelText("Closing note");
    fireEvent.keyDown(note, { key: "Enter", ctrlKey: true });
    await waitFor(() =>
      expect(onEnd).toHaveBeenCalledWith({ note: "", guests: [], templateId: null }),
    );
    // While the end runs Escape is ignored; it cancels once the dialog is idle again.
    await screen.findByRole("button", { name: texts.submit });
    fireEvent.keyDown(note, { key: "Escape" });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  // Proves a failure stays in the dialog, and the template choice waits for guests.
  it("shows why the meeting could not end", async () => {
    renderDialog(vi.fn(async () => "Could not end the meeting."));
    expect(screen.queryByLabelText("Summary template")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "End meeting" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not end the meeting.");
    expect(screen.getByRole("button", { name: "End meeting" })).toBeEnabled();
  });
});
