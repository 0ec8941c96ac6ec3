// The shared catalogue: one set of texts per language, all with the same structure.
import { en, type Messages } from "./en";
import { ja } from "./ja";
import type { LanguageCode } from "./languages";
import { vi } from "./vi";

export type { Messages } from "./en";
export * from "./languages";

/** The shared texts of every offered language. */
export const catalogues: Readonly<Record<LanguageCode, Messages>> = { en, ja, vi };

/** A feature's own text table: the same structure in every offered language. */
export type TextTable<T> = Readonly<Record<LanguageCode, T>>;
