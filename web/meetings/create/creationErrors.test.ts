import { describe, expect, it } from "vitest";
import { recordingTexts } from "../recording/texts";
import { creationFailure } from "./creationErrors";
import { refusal } from "@/api/testing/refusal";

const texts = recordingTexts.en;
const fallback = "Could not create meeting.";

const refused = (detail: unknown) => refusal(409, { detail });

describe("creationFailure", () => {
  const other = { id: "r9", name: "Standup", project_name: "Apollo" };

  it("names the user's meeting that is already open", () => {
    expect(
      creationFailure(refused({ code: "active_meeting_exists", meeting: other }), texts, fallback),
    ).toEqual({ kind: "activeMeeting", meeting: other });
  });

  it.each<[string, unknown, string]>([
    ["a coded text", refused("RECORDING_ERROR:511"), `511: ${texts.codes[511]}`],
    ["a coded object", refused({ error_code: 514 }), `514: ${texts.codes[514]}`],
    ["an unknown code", refused("RECORDING_ERROR:577"), `577: ${texts.codes[599]}`],
    ["a missing project", refused("Project not found"), "Project not found"],
    ["the provider's name", refused("Soniox quota reached"), "Recording server quota reached"],
    ["an open meeting without its record", refused({ code: "active_meeting_exists" }), fallback],
    ["an empty detail", refused("  "), fallback],
    ["no reply", new Error("Network Error"), fallback],
  ])("%s", (_name, error, text) => {
    expect(creationFailure(error, texts, fallback)).toEqual({ kind: "message", text });
  });
});
