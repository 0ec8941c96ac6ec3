import { AxiosError, type AxiosResponse, type InternalAxiosRequestConfig } from "axios";
import { describe, expect, it } from "vitest";
import { errorDetailCode, errorDetailText, errorStatus } from "./errors";

function replyError(status: number, data: unknown): AxiosError {
  const config = { headers: {} } as InternalAxiosRequestConfig;
  const response = { status, data, config, headers: {}, statusText: "" } as AxiosResponse;
  return new AxiosError("failed", AxiosError.ERR_BAD_RESPONSE, config, null, response);
}

describe("error replies", () => {
  // Proves only axios' own errors are read, as axios' isAxiosError would decide.
  it.each<[string, unknown, number | null, string | null]>([
    ["a reply with a text detail", replyError(409, { detail: "taken" }), 409, "taken"],
    ["a reply with a blank detail", replyError(400, { detail: "  " }), 400, null],
    ["a reply with a list detail", replyError(422, { detail: [{ msg: "x" }] }), 422, null],
    ["no reply at all", new AxiosError("offline", AxiosError.ERR_NETWORK), null, null],
    ["a plain error", new Error("boom"), null, null],
    [
      "a look-alike without the flag",
      { response: { status: 500, data: { detail: "x" } } },
      null,
      null,
    ],
    ["a flag that is not true", { isAxiosError: "yes", response: { status: 500 } }, null, null],
    ["null", null, null, null],
  ])("%s", (_name, error, status, detail) => {
    expect(errorStatus(error)).toBe(status);
    expect(errorDetailText(error)).toBe(detail);
  });
});

describe("error codes", () => {
  // Proves only an object detail's text code is read.
  it.each<[string, unknown, string | null]>([
    [
      "a coded detail",
      replyError(403, { detail: { code: "participant_blocked" } }),
      "participant_blocked",
    ],
    ["a text detail", replyError(403, { detail: "participant_blocked" }), null],
    ["a numeric code", replyError(403, { detail: { code: 7 } }), null],
    ["a null detail", replyError(403, { detail: null }), null],
    ["a plain error", new Error("boom"), null],
  ])("%s", (_name, error, code) => {
    expect(errorDetailCode(error)).toBe(code);
  });
});
