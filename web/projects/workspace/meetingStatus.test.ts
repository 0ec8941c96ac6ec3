import { describe, expect, it } from "vitest";
import type { MeetingRow } from "@/api/recordings";
import { isSettled, meetingStatusOf, type MeetingStatus } from "./meetingStatus";

describe("meetingStatusOf", () => {
  // Proves each stored state maps onto the status the list shows, finished states winning
  // over a file upload or a running owner.
  it.each<[string, Partial<MeetingRow>, MeetingStatus]>([
    ["done", { status: "done" }, "done"],
    ["done file upload", { status: "done", source_type: "file" }, "done"],
    ["error", { status: "error", live_owner_active: true }, "error"],
    ...["processing_audio", "diarizing", "transcribing", "merging", "optimizing", "generating"].map(
      (status): [string, Partial<MeetingRow>, MeetingStatus] => [status, { status }, "processing"],
    ),
    ["a pending file upload", { status: "pending", source_type: "file" }, "processing"],
    ["live with the owner present", { status: "pending", live_owner_active: true }, "in_meeting"],
    ["being recorded", { status: "uploading" }, "in_meeting"],
    ["scheduled and not begun", { status: "pending", scheduled: true }, "not_started"],
    [
      "scheduled and begun",
      { status: "pending", scheduled: true, started_at: "2026-01-01T10:00:00Z" },
      "waiting",
    ],
    ["pending", { status: "pending" }, "waiting"],
    ["no status", {}, "waiting"],
  ])("%s", (_name, fields, expected) => {
    expect(meetingStatusOf({ id: "r1", ...fields })).toBe(expected);
  });

  // Proves only finished meetings stop the status refresh.
  it.each<[string, boolean]>([
    ["done", true],
    ["error", true],
    ["pending", false],
    ["transcribing", false],
  ])("%s settled: %s", (status, settled) => {
    expect(isSettled({ id: "r", status })).toBe(settled);
  });
});
