import { describe, expect, it } from "vitest";
import { parseServerFrame } from "./speech";

describe("parseServerFrame", () => {
  it.each<[string, unknown, unknown]>([
    [
      "reads a frame",
      '{"type":"segment","id":"a","text":"hi"}',
      { type: "segment", id: "a", text: "hi" },
    ],
    ["keeps fields it does not know", '{"type":"x","extra":[1]}', { type: "x", extra: [1] }],
    ["ignores text that is not JSON", "{type: segment}", null],
    ["ignores JSON that is not an object", "[1,2]", null],
    ["ignores null", "null", null],
    ["ignores an object without a string type", '{"type":3}', null],
    ["ignores binary data", new ArrayBuffer(4), null],
  ])("%s", (_name, data, expected) => {
    expect(parseServerFrame(data)).toEqual(expected);
  });
});
