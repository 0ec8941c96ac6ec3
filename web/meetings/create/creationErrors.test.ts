import { describe, expect, it } from "vitest";
import { recordingTexts } from "../recording/texts";
import { creationFailure } from "./creationErrors";

const texts = recordingTexts.en;
const fallback = "Could not create meeting.";

/** A refusal as the client hands it over: the reply's body under `response.data`. */
const refusal = (detail: unknown) => ({
  isAxiosError: true,
  response: { status: 409, data: { detail } },
});

describe("creationFailure", () => {
  const other = { id: "r9", name: "Standup", project_name: "Apollo" };

  it("names the user's meeting that is already open", () => {
    expect(
      creationFailure(refusal({ code: "active_meeting_exists", meeting: other }), texts, fallback),
    ).toEqual({ kind: "activeMeeting", meeting: other });
  });

  it.each<[string, unknown, string]>([
    ["a coded text", refusal("RECORDING_ERROR:511"), `511: ${texts.codes[511]}`],
    ["a coded object", refusal({ error_code: 514 }), `514: ${texts.codes[514]}`],
    ["an unknown code", refusal("RECORDING_ERROR:577"), `577: ${texts.codes[599]}`],
    ["a missing project", refusal("Project not found"), "Project not found"],
    ["the provider's name", refusal("Soniox quota reached"), "Recording server quota reached"],
    ["an open meeting without its record", refusal({ code: "active_meeting_exists" }), fallback],
    ["an empty detail", refusal("  "), fallback],
    ["no reply", new Error("Network Error"), fallback],
  ])("%s", (_name, error, text) => {
    expect(creationFailure(error, texts, fallback)).toEqual({ kind: "message", text });
  });
});
