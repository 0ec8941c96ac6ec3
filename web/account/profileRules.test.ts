import { describe, expect, it } from "vitest";
import { refusal } from "@/api/testing/refusal";
import { en } from "@/i18n/en";
import {
  backPathOf,
  passwordChecklist,
  passwordProblem,
  profileFailureText,
  profileTabHref,
  profileTabOf,
  shortUserId,
} from "./profileRules";

const failure = (status: number, detail: unknown) => refusal(status, { detail });

describe("profile rules", () => {
  // Proves the query chooses a tab and anything unknown falls back to the information tab.
  it.each<[string | null, string]>([
    [null, "info"],
    ["info", "info"],
    ["password", "password"],
    ["delete", "delete"],
    ["security", "info"],
    ["PASSWORD", "info"],
    ["", "info"],
  ])("tab %s opens %s", (value, tab) => {
    expect(profileTabOf(value)).toBe(tab);
  });

  // Proves "from" is kept only as a path on this origin, and carried along in the tab links.
  it.each<[string | null, string | null]>([
    [null, null],
    ["", null],
    ["/projects/detail?id=7", "/projects/detail?id=7"],
    ["//evil.example/x", null],
    ["https://evil.example/", null],
    ["/\\evil.example", null],
  ])("from %s gives back path %s", (from, back) => {
    expect(backPathOf(from)).toBe(back);
  });
  it("carries from in the tab links", () => {
    expect(profileTabHref("password", "/history")).toBe("/profile?tab=password&from=%2Fhistory");
    expect(profileTabHref("info", null)).toBe("/profile?tab=info");
  });

  // Proves ids over 16 characters keep their first 8 and last 6, and shorter ones stay whole.
  it.each<[string, string]>([
    ["u-1", "u-1"],
    ["0123456789abcdef", "0123456789abcdef"],
    ["0123456789abcdefg", "01234567...bcdefg"],
    ["a3f9c2e81b7d4c6f9e0a1b2c3d4e5f60", "a3f9c2e8...4e5f60"],
  ])("id %s is shown as %s", (id, shown) => {
    expect(shortUserId(id)).toBe(shown);
  });

  // Proves the checklist follows the fields and the submit checks come in their order.
  it.each<[string, string, string, [boolean, boolean, boolean], string | null]>([
    ["", "", "", [false, false, false], "currentMissing"],
    ["", "long-enough", "long-enough", [false, true, true], "currentMissing"],
    ["old", "short", "short", [true, false, true], "tooShort"],
    ["old", "long-enough", "long-enougH", [true, true, false], "mismatch"],
    ["old", "long-enough", "", [true, true, false], "mismatch"],
    ["old", "long-enough", "long-enough", [true, true, true], null],
    ["old", "12345678", "12345678", [true, true, true], null],
  ])("current %j, new %j, confirmation %j", (current, next, confirmation, checks, problem) => {
    const form = { current, next, confirmation };
    const { currentEntered, longEnough, matches } = passwordChecklist(form);
    expect([currentEntered, longEnough, matches]).toEqual(checks);
    expect(passwordProblem(form)).toBe(problem);
  });

  // Proves a failed save shows a known code's text, a free text unchanged, the first validation
  // message, or the fallback, in that order.
  it.each<[string, unknown, string]>([
    ["a known code", failure(415, "unsupported_image_type"), en.auth.errors.unsupported_image_type],
    ["a free text", failure(400, "Name is taken."), "Name is taken."],
    [
      "a validation list",
      failure(422, [{ msg: "name is required" }, { msg: "x" }]),
      "name is required",
    ],
    ["an empty list", failure(422, []), "fallback"],
    ["no reply at all", new Error("network"), "fallback"],
  ])("%s", (_name, error, shown) => {
    expect(profileFailureText(error, en.auth, "fallback")).toBe(shown);
  });
});
