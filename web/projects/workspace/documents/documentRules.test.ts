import { describe, expect, it } from "vitest";
import type { ProjectDocument } from "@/api/projectDocuments";
import {
  acceptAttribute,
  isAcceptedName,
  needsRefresh,
  planUploads,
  shownStatus,
} from "./documentRules";

const file = (name: string) => new File(["x"], name);
const doc = (name: string, fields: Partial<ProjectDocument> = {}): ProjectDocument => ({
  id: name,
  name,
  mime: "text/plain",
  description: "",
  ingestion_status: "done",
  ...fields,
});

describe("accepted files", () => {
  // Proves the extension decides, whatever its case, and that names without one, or with a
  // listed word before another extension, are refused.
  it.each([
    ["notes.TXT", true],
    ["deck.pptx", true],
    ["scan.Tiff", true],
    [".env", true],
    ["letter.rtf", false],
    ["archive.pdf.zip", false],
    ["README", false],
    ["old.doc", false],
  ])("%s accepted: %s", (name, accepted) => {
    expect(isAcceptedName(name)).toBe(accepted);
  });

  it("offers every accepted extension to the picker", () => {
    expect(acceptAttribute.split(",")).toContain(".xlsx");
    expect(acceptAttribute.split(",")).not.toContain(".rtf");
  });
});

describe("planUploads", () => {
  // Proves refused files are never sent, accepted ones keep their order, and only exact names of
  // existing documents are announced as replacements.
  it("splits a mixed drop", () => {
    const plan = planUploads(
      [file("a.pdf"), file("b.rtf"), file("plan.md"), file("Plan.MD"), file("c.exe")],
      [doc("plan.md")],
    );
    expect(plan.uploads.map((f) => f.name)).toEqual(["a.pdf", "plan.md", "Plan.MD"]);
    expect(plan.refused).toEqual(["b.rtf", "c.exe"]);
    expect(plan.replacing).toEqual(["plan.md"]);
  });
});

describe("needsRefresh", () => {
  // Proves the list is refreshed while any document is read or indexed, and only then.
  it.each<[string, Partial<ProjectDocument>[], boolean]>([
    ["all done", [{}, { ingestion_status: "failed" }], false],
    ["one pending", [{}, { ingestion_status: "pending" }], true],
    ["one processing", [{ ingestion_status: "processing" }], true],
    ["indexing queued", [{ vector_status: "queued" }], true],
    ["indexed", [{ vector_status: "done" }], false],
    ["empty", [], false],
  ])("%s", (_, fields, expected) => {
    expect(needsRefresh(fields.map((f, i) => doc(`d${i}.txt`, f)))).toBe(expected);
  });
});

describe("shownStatus", () => {
  it("reads an unknown status as pending", () => {
    expect(shownStatus(doc("a.txt", { ingestion_status: "weird" as never }))).toBe("pending");
    expect(shownStatus(doc("a.txt", { ingestion_status: "failed" }))).toBe("failed");
  });
});
