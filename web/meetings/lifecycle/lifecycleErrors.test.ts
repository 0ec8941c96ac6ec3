import { describe, expect, it } from "vitest";
import { recordingTexts } from "../recording/texts";
import { lifecycleErrorText } from "./lifecycleErrors";
import { refusal } from "@/api/testing/refusal";

const refused = (detail: unknown) => refusal(409, { detail });

describe("lifecycle error text", () => {
  // Proves the server's text wins, with the speech provider named as the recording server; a
  // coded error shows its text; without a text the action's own message shows.
  it.each<[string, unknown, string]>([
    [
      "provider named in capitals",
      refused("Soniox quota reached"),
      "Recording server quota reached",
    ],
    [
      "provider named in lower case",
      refused("soniox is down; retry soniox later"),
      "Recording server is down; retry Recording server later",
    ],
    [
      "a recording error code",
      refused("RECORDING_ERROR:600"),
      `600: ${recordingTexts.en.codes[600]}`,
    ],
    ["a detail that is not text", refused({ code: "x" }), "Could not resume meeting."],
    ["a blank detail", refused("  "), "Could not resume meeting."],
    ["no reply at all", new Error("Network Error"), "Could not resume meeting."],
  ])("%s", (_name, error, expected) => {
    expect(lifecycleErrorText(error, "Could not resume meeting.", recordingTexts.en)).toBe(
      expected,
    );
  });
});
