import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ProjectDocument } from "@/api/projectDocuments";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { DocumentsTab } from "./DocumentsTab";

// The backend calls are recorded; everything else is the real tab.
const api = vi.hoisted(() => ({
  list: vi.fn<(projectId: string) => Promise<ProjectDocument[]>>(),
  upload: vi.fn<(projectId: string, file: File) => Promise<ProjectDocument>>(),
  describe: vi.fn<(projectId: string, id: string, text: string) => Promise<ProjectDocument>>(),
}));
vi.mock("@/api/projectDocuments", () => ({
  fetchProjectDocuments: api.list,
  uploadProjectDocument: api.upload,
  describeProjectDocument: api.describe,
  deleteProjectDocument: vi.fn(),
  downloadProjectDocument: vi.fn(),
}));

const doc = (name: string, fields: Partial<ProjectDocument> = {}): ProjectDocument => ({
  id: name,
  name,
  mime: "text/plain",
  description: "",
  ingestion_status: "done",
  ...fields,
});

async function open(canEdit = true) {
  render(
    <LanguageProvider>
      <DocumentsTab projectId="p1" canEdit={canEdit} />
    </LanguageProvider>,
  );
  await act(() => vi.advanceTimersByTimeAsync(0));
}

async function choose(...names: string[]) {
  const files = names.map((name) => new File(["x"], name));
  fireEvent.change(screen.getByTestId("document-picker"), { target: { files } });
  await act(() => vi.advanceTimersByTimeAsync(0));
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
  api.list.mockReset();
  api.upload.mockReset().mockImplementation(async (_, file) => doc(file.name));
  api.describe.mockReset();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("uploads", () => {
  // Proves an rtf file is refused with the unsupported-format text and sends nothing.
  it("refuses an unsupported file without a request", async () => {
    api.list.mockResolvedValue([]);
    await open();
    await choose("letter.rtf");
    expect(api.upload).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe(
      "Unsupported document format: letter.rtf. Please choose PDF, Word, Excel, PowerPoint, image, text, or source-code files.",
    );
  });

  // Proves each accepted file is its own request, in order, that a same-named file is announced
  // as a replacement, and that the queued notice follows.
  it("sends one request per file and names replacements", async () => {
    api.list.mockResolvedValue([doc("plan.md")]);
    await open();
    await choose("plan.md", "deck.pptx");
    expect(api.upload.mock.calls.map(([, file]) => file.name)).toEqual(["plan.md", "deck.pptx"]);
    const notice = screen.getByRole("status");
    expect(notice.textContent).toContain("Existing document will be updated: plan.md");
    expect(notice.textContent).toContain("Document knowledge update queued.");
  });

  // Proves dropped files take the same way as chosen ones.
  it("uploads dropped files", async () => {
    api.list.mockResolvedValue([]);
    await open();
    const files = [new File(["x"], "a.csv"), new File(["x"], "b.key")];
    fireEvent.drop(screen.getByTestId("document-drop-zone"), { dataTransfer: { files } });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(api.upload.mock.calls.map(([, file]) => file.name)).toEqual(["a.csv"]);
    expect(screen.getByRole("alert").textContent).toContain("Unsupported document format: b.key.");
  });

  it("offers no upload to a member who only reads", async () => {
    api.list.mockResolvedValue([doc("plan.md")]);
    await open(false);
    expect(screen.queryByTestId("document-picker")).toBeNull();
    expect(screen.queryByRole("button", { name: "Delete plan.md" })).toBeNull();
    expect(screen.getByRole("button", { name: "Download plan.md" })).toBeTruthy();
  });
});

describe("status", () => {
  // Proves the list is read again every 3 seconds while a document is pending or processing,
  // shows each status plainly (a failure with its reason), and stops once all have ended.
  it("refreshes while documents are ingested", async () => {
    api.list
      .mockResolvedValueOnce([doc("a.pdf", { ingestion_status: "pending" })])
      .mockResolvedValueOnce([doc("a.pdf", { ingestion_status: "processing" })])
      .mockResolvedValue([
        doc("a.pdf", {
          ingestion_status: "failed",
          ingestion_error: "The file is not a PDF document.",
        }),
      ]);
    await open();
    const status = () =>
      within(screen.getByRole("listitem", { name: "a.pdf" })).getByTestId("document-status")
        .textContent;
    expect(status()).toBe("Pending");
    await act(() => vi.advanceTimersByTimeAsync(2999));
    expect(api.list).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(status()).toBe("Processing");
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(status()).toBe("Failed: The file is not a PDF document.");
    await act(() => vi.advanceTimersByTimeAsync(9000));
    expect(api.list).toHaveBeenCalledTimes(3);
  });
});

describe("description", () => {
  it("saves the trimmed description and reads the list again", async () => {
    api.list.mockResolvedValue([doc("plan.md")]);
    api.describe.mockResolvedValue(doc("plan.md", { description: "Spring" }));
    await open();
    fireEvent.click(screen.getByRole("button", { name: "Edit the description of plan.md" }));
    fireEvent.change(screen.getByLabelText("Description"), { target: { value: "  Spring " } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(api.describe).toHaveBeenCalledWith("p1", "plan.md", "Spring");
    expect(api.list).toHaveBeenCalledTimes(2);
  });
});
