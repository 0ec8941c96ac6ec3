// Statuses and categories of projects, and how stored values map onto them.

/** The statuses, in the order the filters list them. */
export const projectStatuses = [
  "draft",
  "planning",
  "discovery",
  "in_progress",
  "internal_testing",
  "uat",
  "paused",
  "cancelled",
  "completed",
] as const;

/** One of the statuses. */
export type ProjectStatus = (typeof projectStatuses)[number];

/** The workspace categories, in the order the filters and the creation dialog list them. */
export const projectCategories = [
  "software",
  "saas",
  "ecommerce",
  "crm_erp",
  "healthcare",
  "real_estate",
  "manufacturing",
  "event",
  "media_content",
  "game",
  "design",
  "website",
  "marketing",
  "business",
  "operations",
  "education",
  "finance",
  "other",
] as const;

/** One of the categories. */
export type ProjectCategory = (typeof projectCategories)[number];

const categoryAliases: Readonly<Record<string, ProjectCategory>> = {
  development: "software",
  product: "saas",
  "e-commerce": "ecommerce",
  commerce: "ecommerce",
  crm: "crm_erp",
  erp: "crm_erp",
  health: "healthcare",
  medical: "healthcare",
  realestate: "real_estate",
  property: "real_estate",
  factory: "manufacturing",
  media: "media_content",
  content: "media_content",
};

function isOneOf<T extends string>(list: readonly T[], value: string): value is T {
  return (list as readonly string[]).includes(value);
}

/** A stored category, trimmed and lower-cased, mapped onto the list; anything else is "other". */
export function normaliseCategory(value: unknown): ProjectCategory {
  const key = typeof value === "string" ? value.trim().toLowerCase() : "";
  if (Object.hasOwn(categoryAliases, key)) return categoryAliases[key]!;
  return isOneOf(projectCategories, key) ? key : "other";
}

/** A stored status; anything that is not one of the nine counts as "planning". */
export function normaliseStatus(value: unknown): ProjectStatus {
  return typeof value === "string" && isOneOf(projectStatuses, value) ? value : "planning";
}

/** The look of a project card, chosen by its category. */
export type CategoryGroup = "software" | "media" | "web" | "design" | "business" | "other";

const groupByRawCategory: Readonly<Record<string, CategoryGroup>> = {
  software: "software",
  saas: "software",
  product: "software",
  development: "software",
  marketing: "media",
  media: "media",
  media_content: "media",
  event: "media",
  website: "web",
  ecommerce: "web",
  "e-commerce": "web",
  game: "web",
  design: "design",
  business: "business",
  operations: "business",
  finance: "business",
  crm: "business",
  erp: "business",
  crm_erp: "business",
};

/** The card group of a stored category (taken as it was stored, trimmed and lower-cased). */
export function categoryGroup(value: unknown): CategoryGroup {
  const key = typeof value === "string" ? value.trim().toLowerCase() : "";
  return Object.hasOwn(groupByRawCategory, key) ? groupByRawCategory[key]! : "other";
}
