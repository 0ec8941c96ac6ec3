import { describe, expect, it } from "vitest";
import type { ProjectPartner } from "@/api/projects";
import { filterPartners, partnerToSend, type PartnerFilter } from "./partnerFilters";

const partners: ProjectPartner[] = [
  { id: "1", name: "Kenji Sato", title: "CTO", email: "kenji@acme.jp", phone: "", note: null },
  { id: "2", name: "Linh Pham", title: null, email: null, phone: "+84 90", note: "Prefers calls" },
  { id: "3", name: "Olu Ade", email: "  ", phone: null, note: "" },
];

describe("filterPartners", () => {
  // Proves the filters need a non-blank field and the search looks at every text in any case.
  it.each<[string, PartnerFilter, string[]]>([
    ["", "all", ["1", "2", "3"]],
    ["", "email", ["1"]],
    ["", "phone", ["2"]],
    ["", "note", ["2"]],
    ["cto", "all", ["1"]],
    ["CALLS", "all", ["2"]],
    ["acme", "phone", []],
  ])("search %j, filter %s", (search, filter, expected) => {
    expect(filterPartners(partners, search, filter).map((p) => p.id)).toEqual(expected);
  });
});

describe("partnerToSend", () => {
  // Proves the name is required and every field is trimmed.
  it.each<[string, string | null]>([
    ["  Ann  ", "Ann"],
    ["   ", null],
  ])("name %j", (name, expected) => {
    const sent = partnerToSend({ name, email: " a@b ", note: null });
    expect(sent?.name ?? null).toBe(expected);
    if (sent) expect(sent).toMatchObject({ email: "a@b", note: "", title: "", phone: "" });
  });
});
