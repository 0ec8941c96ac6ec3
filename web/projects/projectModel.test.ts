import { describe, expect, it } from "vitest";
import { categoryGroup, normaliseCategory, normaliseStatus } from "./projectModel";

describe("project categories and statuses", () => {
  // Proves stored categories are trimmed, lower-cased, mapped through the aliases, else "other".
  it.each<[unknown, string]>([
    ["Medical", "healthcare"],
    [" E-Commerce ", "ecommerce"],
    ["development", "software"],
    ["product", "saas"],
    ["ERP", "crm_erp"],
    ["property", "real_estate"],
    ["factory", "manufacturing"],
    ["content", "media_content"],
    ["finance", "finance"],
    ["space", "other"],
    ["constructor", "other"],
    [null, "other"],
  ])("category %j is %s", (stored, category) => {
    expect(normaliseCategory(stored)).toBe(category);
  });

  // Proves unknown statuses count as planning and known ones stay.
  it.each<[unknown, string]>([
    ["archived", "planning"],
    ["uat", "uat"],
    ["In_progress", "planning"],
    [undefined, "planning"],
    ["completed", "completed"],
  ])("status %j is %s", (stored, status) => {
    expect(normaliseStatus(stored)).toBe(status);
  });

  // Proves the card groups follow the stored category, aliases included.
  it.each<[string, string]>([
    ["product", "software"],
    ["event", "media"],
    ["e-commerce", "web"],
    ["design", "design"],
    ["crm", "business"],
    ["healthcare", "other"],
  ])("card group of %s", (stored, group) => {
    expect(categoryGroup(stored)).toBe(group);
  });
});
