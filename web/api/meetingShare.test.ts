import { beforeEach, describe, expect, it, vi } from "vitest";
import { changeShare, disableShare, enableShare, fetchTranscriptText } from "./meetingShare";
import { resetSent, sent } from "./testing/restRecorder";

vi.mock("./rest", async () => (await import("./testing/restRecorder")).recordingRest());

beforeEach(resetSent);

describe("share link calls", () => {
  const path = "/api/v1/recordings/r%201/share";
  it.each<[string, () => Promise<unknown>, unknown[]]>([
    ["enable", () => enableShare("r 1"), ["post", path, {}]],
    ["disable", () => disableShare("r 1"), ["delete", path]],
    [
      "change",
      () => changeShare("r 1", { share_auto_accept: true }),
      ["patch", path, { share_auto_accept: true }],
    ],
  ])("%s", async (_name, call, expected) => {
    sent.reply = { share_enabled: true, share_token: "tok", share_auto_accept: false };
    await expect(call()).resolves.toEqual({
      share_enabled: true,
      share_token: "tok",
      share_auto_accept: false,
    });
    expect(sent.calls).toEqual([expected]);
  });

  it("reads a switched-off link as having no token", async () => {
    sent.reply = { share_enabled: false, share_token: null };
    await expect(disableShare("r")).resolves.toMatchObject({
      share_enabled: false,
      share_token: null,
    });
  });
});

describe("transcript export", () => {
  it("asks for the text with the notes", async () => {
    sent.reply = { text: "line\nnote" };
    await expect(fetchTranscriptText("r")).resolves.toBe("line\nnote");
    expect(sent.calls).toEqual([
      ["get", "/api/v1/recordings/r/transcript-text", { params: { include_notes: true } }],
    ]);
  });

  it("fails when the answer has no text", async () => {
    sent.reply = {};
    await expect(fetchTranscriptText("r")).rejects.toThrow(/no text/);
  });
});
