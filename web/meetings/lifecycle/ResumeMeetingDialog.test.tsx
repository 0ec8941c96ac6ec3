import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { deferred, installFakeBackend } from "@/api/testing/fakeBackend";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { fakeMediaEachTest } from "../audio/testing/captureTestSetup";
import { resumeEditsOf, type ResumeEdits } from "./resumeEdits";
import { ResumeMeetingDialog } from "./ResumeMeetingDialog";

fakeMediaEachTest();

const initial = resumeEditsOf(
  { id: "m1", name: "Weekly", scheduled: false },
  {
    autoStart: false,
    audioSourceMode: "input_only",
    speechLanguages: ["en"],
    enableTranslation: false,
    translationMode: "one_way",
    ttsEnabled: false,
  },
);

let documentsReply: { status: number; data?: unknown };

beforeEach(() => {
  documentsReply = {
    status: 200,
    data: [
      { id: "d1", name: "agenda.txt" },
      { id: "d2", name: "figures.pdf" },
    ],
  };
  installFakeBackend((request) =>
    request.path === "/api/v1/recordings/m1/documents" ? documentsReply : { status: 404 },
  );
});

async function renderDialog(onConfirm: (edits: ResumeEdits) => Promise<string | null>) {
  const onCancel = vi.fn();
  render(
    <LanguageProvider>
      <ResumeMeetingDialog
        recordingId="m1"
        initial={initial}
        onConfirm={onConfirm}
        onCancel={onCancel}
      />
    </LanguageProvider>,
  );
  await act(async () => {});
  return { onCancel, name: screen.getByLabelText("Meeting name") as HTMLInputElement };
}

describe("resume meeting dialog", () => {
  // Proves the dialog opens on the meeting's name with the focus there, lists the stored
  // documents, and that Enter confirms with the new name and the removed document.
  it("edits the name and documents and confirms on Enter", async () => {
    const onConfirm = vi.fn(async () => null);
    const { name } = await renderDialog(onConfirm);
    expect(screen.getByRole("dialog", { name: "Resume meeting" })).toBeInTheDocument();
    expect(name).toHaveValue("Weekly");
    expect(name).toHaveFocus();
    expect(screen.getByText("figures.pdf")).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "Remove agenda.txt" }));
    expect(screen.queryByText("agenda.txt")).toBeNull();
    fireEvent.change(name, { target: { value: "Budget review" } });
    fireEvent.keyDown(name, { key: "Enter" });
    await act(async () => {});

    expect(onConfirm).toHaveBeenCalledTimes(1);
    const [edits] = onConfirm.mock.calls[0] as unknown as [ResumeEdits];
    expect(edits.form.name).toBe("Budget review");
    expect(edits.form.speechLanguages).toEqual(["en"]);
    expect(edits.removedDocumentIds).toEqual(["d1"]);
  });

  // Proves a running resume shows itself and a failure stays in the dialog; Escape closes it.
  it("shows a failure, and closes on Escape", async () => {
    const answer = deferred<string | null>();
    const { onCancel } = await renderDialog(() => answer.promise);
    fireEvent.click(screen.getByRole("button", { name: "Resume" }));
    expect(screen.getByRole("button", { name: "Resuming…" })).toBeDisabled();
    await act(async () => answer.resolve("Could not resume meeting."));
    expect(screen.getByRole("alert")).toHaveTextContent("Could not resume meeting.");
    expect(screen.getByRole("button", { name: "Resume" })).toBeEnabled();

    fireEvent.keyDown(window, { key: "Escape" });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  // Proves a typed document with a name but no content is refused before any resume, with the
  // creation form's text, and a list that cannot be read says so.
  it("refuses a half-typed document and tells when documents cannot be read", async () => {
    documentsReply = { status: 500 };
    const onConfirm = vi.fn(async () => null);
    await renderDialog(onConfirm);
    expect(screen.getByRole("alert")).toHaveTextContent("Could not load the meeting's documents.");

    fireEvent.click(screen.getByRole("button", { name: "Add text document" }));
    fireEvent.change(screen.getByLabelText("Document name"), { target: { value: "Agenda" } });
    fireEvent.click(screen.getByRole("button", { name: "Resume" }));
    await act(async () => {});
    expect(onConfirm).not.toHaveBeenCalled();
    expect(screen.getAllByRole("alert").at(-1)).toHaveTextContent(
      "Text document needs both a name and content.",
    );
  });
});
