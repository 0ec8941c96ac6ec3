// The languages and the shape of the texts. The shared catalogues themselves are loaded through
// `catalogueLoader`, so that only the language shown is fetched.
import type { LanguageCode } from "./languages";

export type { Messages } from "./en";
export * from "./languages";

/** A feature's own text table: the same structure in every offered language. */
export type TextTable<T> = Readonly<Record<LanguageCode, T>>;
