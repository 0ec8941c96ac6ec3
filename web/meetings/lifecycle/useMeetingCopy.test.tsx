import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { Meeting } from "@/api/meetingDetail";
import { useMeetingCopy } from "./useMeetingCopy";

const loaded = { id: "m1", project_id: "p", name: "Planning", status: "done" } as Meeting;

describe("the page's copy of the meeting", () => {
  // Proves changes add up on the loaded record and a newly loaded record replaces them.
  it("keeps the page's changes until the meeting is loaded again", () => {
    const { result, rerender } = renderHook(({ meeting }) => useMeetingCopy(meeting), {
      initialProps: { meeting: loaded },
    });
    act(() => result.current[1]({ status: "uploading" }));
    act(() => result.current[1]({ live_operator_id: "u1" }));
    expect(result.current[0]).toMatchObject({ status: "uploading", live_operator_id: "u1" });
    const reloaded = { ...loaded, status: "pending" as const };
    rerender({ meeting: reloaded });
    expect(result.current[0]).toBe(reloaded);
  });
});
