// The project's documents tab in headless Chromium against the real local service: the owner
// uploads three documents (one refused file sends nothing), watches each reach "done" as the
// service reads them, and downloads one.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";

const fixtures = new URL("../../service/documents/testdata/", import.meta.url);

let harness;
let server;
let service;
let browser;
let owner;
let project;

before(async () => {
  harness = await startServiceHarness();
  ({ service, server, browser } = harness);
  owner = await service.newUser("lin@example.com", "Lin Ho", "lin-password");
  const token = await service.tokenFor(owner);
  project = (await service.call("POST", "/api/v1/projects", { name: "Archive" }, token)).body;
});

after(() => harness?.stop());

async function fixture(name) {
  return {
    name,
    mimeType: "application/octet-stream",
    buffer: await readFile(new URL(name, fixtures)),
  };
}

test("the owner uploads three documents, sees them done and downloads one", async () => {
  const page = await browser.context.newPage();
  const uploads = [];
  page.on("request", (request) => {
    if (request.method() === "POST" && request.url().endsWith("/documents")) uploads.push(request);
  });
  try {
    await signInPage(page, server.origin, owner);
    await page.goto(`${server.origin}/projects/detail?id=${project.id}&tab=documents`);
    const tab = page.getByRole("region", { name: "Documents" });
    await tab.getByText("No documents yet.").waitFor();

    const letter = {
      name: "letter.rtf",
      mimeType: "application/rtf",
      buffer: Buffer.from("{\\rtf1}"),
    };
    await page
      .getByTestId("document-picker")
      .setInputFiles([
        await fixture("budget.pdf"),
        await fixture("festival.docx"),
        await fixture("notes.txt"),
        letter,
      ]);
    await tab.getByText(/Unsupported document format: letter\.rtf\. Please choose PDF/).waitFor();
    await tab.getByText(/Document knowledge update queued/).waitFor();
    assert.equal(uploads.length, 3, "one request per accepted file, none for the refused one");

    // The list refreshes by itself while the service reads the files.
    for (const name of ["budget.pdf", "festival.docx", "notes.txt"]) {
      await tab
        .getByRole("listitem", { name })
        .getByTestId("document-status")
        .getByText("Done")
        .waitFor();
    }

    // Choosing a file with an existing name says it replaces that document.
    await page.getByTestId("document-picker").setInputFiles([await fixture("notes.txt")]);
    await tab.getByText("Existing document will be updated: notes.txt").waitFor();
    await tab.getByRole("listitem", { name: "notes.txt" }).getByText("Done").waitFor();
    assert.equal(await tab.getByRole("listitem").count(), 3);

    const download = page.waitForEvent("download");
    await tab.getByRole("button", { name: "Download festival.docx" }).click();
    const file = await download;
    assert.equal(file.suggestedFilename(), "festival.docx");
    const saved = await readFile(await file.path());
    assert.deepEqual(saved, (await fixture("festival.docx")).buffer);
  } finally {
    await page.close();
  }
});
