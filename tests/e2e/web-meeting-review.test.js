// Reviewing a finished meeting in headless Chromium against the real local service: its 120 stored
// rows arrive page by page as the reader scrolls; search, speaker and range filters narrow them
// and clearing them brings the full list back without asking again; a star marks a row important
// on the server; and the speakers can be renamed.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { API_ORIGIN, signInPage, startServiceHarness } from "./lib/harness.js";
import { finishedMeeting } from "./lib/transcript.js";

let harness;
let service;
let server;
let browser;
let owner;

before(async () => {
  harness = await startServiceHarness();
  ({ service, server, browser } = harness);
  owner = await service.newUser("mai@example.com", "Mai Tran", "mai-password");
});

after(() => harness?.stop());

test("a finished meeting's transcript pages, filters, marks and renames", async () => {
  const { token, meeting } = await finishedMeeting(service, owner, 120);
  const page = await browser.context.newPage();
  const pageRequests = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (
      request.url().startsWith(API_ORIGIN) &&
      url.pathname.endsWith("/transcript-segments/page")
    ) {
      pageRequests.push(Object.fromEntries(url.searchParams));
    }
  });
  try {
    await signInPage(page, server.origin, owner);
    await page.goto(`${server.origin}/recordings/detail?id=${meeting.id}`);
    await page.getByRole("status").filter({ hasText: "Completed" }).waitFor();
    const list = page.getByRole("list", { name: "Transcript" });
    const rows = list.getByRole("listitem");
    const rowCount = async (count) => {
      await page.waitForFunction(
        (expected) =>
          document.querySelectorAll('ol[aria-label="Transcript"] > li').length === expected,
        count,
      );
    };
    const scrollToEnd = () =>
      list.evaluate((element) => {
        const box = element.parentElement;
        box.scrollTop = box.scrollHeight;
      });

    // 50 rows come with the meeting, then 50 and 20 as the reader scrolls; the short page ends it.
    await rowCount(50);
    assert.deepEqual(pageRequests, []);
    await scrollToEnd();
    await rowCount(100);
    await scrollToEnd();
    await rowCount(120);
    await scrollToEnd();
    await page.waitForTimeout(300);
    assert.deepEqual(
      pageRequests.map((query) => [query.order, query.after_sequence]),
      [
        ["asc", "49"],
        ["asc", "99"],
      ],
    );
    await assert.doesNotReject(
      rows.last().getByText("Line 119 of the planning discussion").waitFor(),
    );

    // Search and speaker narrow it; clearing both shows the full list again without a request.
    await page.getByRole("searchbox", { name: "Search transcript" }).fill("line 11");
    await rowCount(11);
    await page.getByRole("combobox", { name: "Speaker" }).selectOption("Speaker 2");
    await rowCount(3);
    assert.deepEqual(
      { q: pageRequests.at(-1).q, speaker: pageRequests.at(-1).speaker },
      { q: "line 11", speaker: "Speaker 2" },
    );
    await page.getByRole("combobox", { name: "Speaker" }).selectOption("all");
    await rowCount(11);
    const asked = pageRequests.length;
    await page.getByRole("searchbox", { name: "Search transcript" }).fill("");
    await rowCount(120);
    assert.equal(pageRequests.length, asked);

    // A range by duration: 0:10 to 0:30 holds the rows starting 10 to 30 seconds in.
    await page.getByRole("button", { name: "Filter transcript" }).click();
    const dialog = page.getByRole("dialog", { name: "Filter transcript" });
    await dialog.getByLabel("From").fill("0:30");
    await dialog.getByLabel("To").fill("0:10");
    await dialog.getByRole("button", { name: "Apply" }).click();
    await dialog.getByText("Check the format and order of the range values.").waitFor();
    await dialog.getByLabel("From").fill("0:10");
    await dialog.getByLabel("To").fill("0:30");
    await dialog.getByRole("button", { name: "Apply" }).click();
    await rowCount(11);
    assert.deepEqual(
      { from: pageRequests.at(-1).start_duration, to: pageRequests.at(-1).end_duration },
      { from: "10", to: "30" },
    );
    await page.getByRole("button", { name: "Filter transcript" }).click();
    await dialog.getByRole("button", { name: "Clear filter" }).click();
    await rowCount(120);

    // A star marks the row on the server and puts it in the important list.
    await rows.nth(4).getByRole("button", { name: "Important" }).click();
    await page.waitForFunction(() =>
      document
        .querySelectorAll('ol[aria-label="Transcript"] > li')[4]
        ?.querySelector('button[aria-pressed="true"]'),
    );
    const important = async () =>
      (
        await service.call(
          "GET",
          `/api/v1/recordings/${meeting.id}/transcript-segments/important`,
          undefined,
          token,
        )
      ).body.map((row) => row.sequence);
    for (let tries = 0; (await important()).length === 0 && tries < 50; tries++) {
      await page.waitForTimeout(100);
    }
    assert.deepEqual(await important(), [4]);
    await page.getByRole("button", { name: "Important only" }).click();
    await rowCount(1);
    await rows.first().getByText("Line 4 of the planning discussion").waitFor();
    await page.getByRole("button", { name: "All rows" }).click();

    // Renaming a speaker saves the name and shows it on that speaker's rows.
    await page.getByRole("button", { name: "Rename speakers" }).click();
    const names = page.getByRole("dialog", { name: "Rename speakers" });
    await names.getByLabel("Speaker 1").fill("Ann Le");
    await names.getByRole("button", { name: "Save" }).click();
    await names.waitFor({ state: "detached" });
    await rows.first().getByText("Ann Le").waitFor();
    const saved = await service.call("GET", `/api/v1/recordings/${meeting.id}`, undefined, token);
    assert.deepEqual(saved.body.speaker_labels, { "Speaker 1": "Ann Le" });
  } finally {
    await page.close();
  }
});
