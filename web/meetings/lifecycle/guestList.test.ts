import { describe, expect, it } from "vitest";
import { parseGuestList } from "./guestList";

describe("guest list", () => {
  // Proves the separators, that repeats go, and that what is not an address is named.
  it.each<[string, string, string[], string[]]>([
    ["empty", "  \n ", [], []],
    ["commas and spaces", "a@x.co, b@y.org  c@z.io", ["a@x.co", "b@y.org", "c@z.io"], []],
    ["semicolons and lines", "a@x.co;\nb@y.org", ["a@x.co", "b@y.org"], []],
    ["repeats in any case", "a@x.co A@X.CO", ["a@x.co"], []],
    ["not addresses", "a@x.co bob@ @y.org c@nodot", ["a@x.co"], ["bob@", "@y.org", "c@nodot"]],
  ])("%s", (_name, text, guests, invalid) => {
    expect(parseGuestList(text)).toEqual({ guests, invalid });
  });
});
