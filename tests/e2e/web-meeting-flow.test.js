// The main meeting flow in headless Chromium against the real local service: a user opens a
// project, creates a meeting with the "New Meeting" form, lands on the meeting page, which starts
// by itself, sees the words the speech fixture says, adds a note, ends the meeting, and finds the
// final transcript and the note on the finished meeting.
import assert from "node:assert/strict";
import { readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { signInPage, startServiceHarness } from "./lib/harness.js";
import { fakeMicrophoneArgs, speechFixture } from "./lib/meeting.js";
import { routeStreamToService } from "./lib/stream.js";

const STREAM_ORIGIN = process.env.TAVREL_STREAM_ORIGIN ?? "http://127.0.0.1:8002";

/**
 * The fixture with four seconds of silence in front: the fake microphone starts playing when the
 * form opens it, and filling in the form must not eat the first words.
 */
async function paddedFixture() {
  const wav = await readFile(speechFixture);
  const dataAt = wav.indexOf("data") + 8;
  const byteRate = wav.readUInt32LE(28);
  const silence = Buffer.alloc(byteRate * 4);
  const padded = Buffer.concat([wav.subarray(0, dataAt), silence, wav.subarray(dataAt)]);
  padded.writeUInt32LE(padded.length - 8, 4);
  padded.writeUInt32LE(padded.length - dataAt, dataAt - 4);
  const path = join(tmpdir(), `tavrel-flow-${process.pid}.wav`);
  await writeFile(path, padded);
  return path;
}

let fixture;
let harness;
let service;
let server;
let browser;
let owner;

before(async () => {
  fixture = await paddedFixture();
  harness = await startServiceHarness({ browserArgs: fakeMicrophoneArgs(fixture) });
  ({ service, server, browser } = harness);
  owner = await service.newUser("minh@example.com", "Minh Tran", "minh-password");
  await routeStreamToService(browser.context, STREAM_ORIGIN, service);
});

after(async () => {
  await harness?.stop();
  if (fixture) await rm(fixture, { force: true });
});

test("a meeting created from the project page records, takes a note and ends", async () => {
  const token = await service.tokenFor(owner);
  const project = await service.call("POST", "/api/v1/projects", { name: "Roadmap" }, token);
  assert.equal(project.status, 201, JSON.stringify(project.body));
  const context = await service.call(
    "PATCH",
    `/api/v1/projects/${project.body.id}`,
    { meeting_context: { topic: "Meeting", domain: null, note: "Quarterly report" } },
    token,
  );
  assert.equal(context.status, 200, JSON.stringify(context.body));

  const page = await browser.context.newPage();
  try {
    await signInPage(page, server.origin, owner);
    await page.goto(`${server.origin}/projects/detail?id=${project.body.id}`);
    await page.getByRole("button", { name: "New Meeting" }).click();

    const form = page.getByRole("dialog", { name: "Create meeting" });
    await form.getByLabel("Meeting name").fill("Planning");
    await form.getByLabel("Meeting name").press("Enter");
    // The service recognises English only and says so: the form picks it alone, and warns
    // before the meeting starts about a language it cannot recognise.
    await form.getByText("This server recognises speech in English.").waitFor();
    for (const [language, ticked] of [
      ["English", true],
      ["Japanese", false],
      ["Vietnamese", false],
    ]) {
      assert.equal(await form.getByRole("checkbox", { name: language }).isChecked(), ticked);
    }
    const warning = form.getByRole("status").filter({ hasText: "cannot recognise speech in" });
    await form.getByRole("checkbox", { name: "Japanese" }).check();
    await warning.filter({ hasText: "Japanese" }).waitFor();
    await form.getByRole("checkbox", { name: "Japanese" }).uncheck();
    await warning.waitFor({ state: "detached" });
    await form.getByRole("button", { name: "Next" }).click();
    assert.equal(await form.getByLabel("Notes for recognition").inputValue(), "Quarterly report");
    await form.getByRole("button", { name: "Next" }).click();
    await form.getByRole("button", { name: "Create meeting" }).click();

    await page.waitForURL(/\/recordings\/detail\?id=/);
    const meetingId = new URL(page.url()).searchParams.get("id");
    const created = await service.call("GET", `/api/v1/recordings/${meetingId}`, undefined, token);
    assert.equal(created.body.name, "Planning");
    assert.deepEqual(created.body.speech_languages, ["en"]);
    assert.deepEqual(created.body.stt_context, {
      general: [{ key: "topic", value: "Meeting" }],
      text: "Quarterly report",
    });

    await page.getByRole("status").filter({ hasText: "In meeting" }).waitFor({ timeout: 20_000 });
    await page.getByRole("img", { name: "Recording" }).waitFor();
    await page.getByRole("meter", { name: "Microphone level" }).waitFor();
    const finalRow = page.locator('li[data-final="true"]', { hasText: /report/i });
    await finalRow.waitFor({ timeout: 30_000 });
    // The page's only alert is the router's empty announcer; an error would be a second one.
    const alerts = await page.getByRole("alert").allTextContents();
    assert.deepEqual(
      alerts.filter((text) => text.trim() !== ""),
      [],
      "the meeting started without an error",
    );
    const words = (await finalRow.textContent()).toLowerCase();
    const expected = ["finish", "report", "meeting", "friday"];
    assert.ok(expected.filter((word) => words.includes(word)).length >= 3, `recognised: ${words}`);

    await page.getByLabel("Write a note").fill("Send the draft to Lan");
    await page.getByRole("button", { name: "Add note" }).click();
    await page.getByText("Send the draft to Lan").waitFor();

    await page.getByRole("button", { name: "End meeting" }).first().click();
    const endDialog = page.getByRole("dialog", { name: "End meeting" });
    // The end dialog asks for an optional closing note first, where the page offers one.
    if (
      await endDialog.waitFor({ timeout: 3_000 }).then(
        () => true,
        () => false,
      )
    ) {
      await endDialog.getByRole("button", { name: "End meeting" }).click();
    }
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor({ timeout: 30_000 });
    await page
      .locator("li", { hasText: /report/i })
      .first()
      .waitFor();
    assert.equal(await page.locator("li", { hasText: /report/i }).count(), 1, "one final row");
    await page.getByText("Send the draft to Lan").waitFor();

    const detail = await service.call(
      "GET",
      `/api/v1/recordings/${meetingId}/detail`,
      undefined,
      token,
    );
    assert.equal(detail.body.recording.status, "done");
    assert.equal(detail.body.transcript.filter((row) => /report/i.test(row.text)).length, 1);
    assert.deepEqual(
      detail.body.notes.map((note) => note.content),
      ["Send the draft to Lan"],
    );
  } finally {
    await page.close();
  }
});
