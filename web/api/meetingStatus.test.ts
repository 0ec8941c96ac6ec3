import { describe, expect, it } from "vitest";
import { isFinishedStatus, meetingStatusOf } from "./meetingDetail";
import { isCaptureErrorCode } from "./recordingErrors";

describe("meeting status", () => {
  // Proves only the service's own texts count as statuses, and only two of them as finished.
  it.each<[unknown, string | null, boolean]>([
    ["pending", "pending", false],
    ["uploading", "uploading", false],
    ["processing_audio", "processing_audio", false],
    ["transcribing", "transcribing", false],
    ["done", "done", true],
    ["error", "error", true],
    ["DONE", null, false],
    [" done", null, false],
    ["", null, false],
    [null, null, false],
    [3, null, false],
    [{ toString: () => "done" }, null, false],
  ])("%j", (value, status, finished) => {
    expect(meetingStatusOf(value)).toBe(status);
    expect(isFinishedStatus(value)).toBe(finished);
  });
});

describe("isCaptureErrorCode", () => {
  // Proves the capture failures are exactly 530 to 537, as whole numbers.
  it.each<[unknown, boolean]>([
    [529, false],
    [530, true],
    [532, true],
    [537, true],
    [538, false],
    [532.5, false],
    ["532", false],
    [null, false],
  ])("%j → %s", (code, capture) => {
    expect(isCaptureErrorCode(code)).toBe(capture);
  });
});
