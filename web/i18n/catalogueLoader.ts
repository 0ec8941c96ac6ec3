// The shared catalogues by language. English is built in, as the exported documents and the
// fallback speak it; the others are fetched when first asked for, each once.
import { en, type Messages } from "./en";
import type { LanguageCode } from "./languages";

/** Fetches one language's catalogue. */
export type CatalogueImporter = () => Promise<Messages>;

/** The catalogues: English at once, the others on demand. */
export type CatalogueLoader = {
  /** The catalogue when it has arrived, else undefined. */
  loaded(code: LanguageCode): Messages | undefined;
  /** Resolves to the catalogue; a failed fetch rejects and is tried afresh on the next call. */
  load(code: LanguageCode): Promise<Messages>;
};

/** A loader over the given importers of the languages other than English. */
export function createCatalogueLoader(
  importers: Readonly<Record<Exclude<LanguageCode, "en">, CatalogueImporter>>,
): CatalogueLoader {
  const arrived = new Map<LanguageCode, Messages>([["en", en]]);
  const inFlight = new Map<LanguageCode, Promise<Messages>>();
  return {
    loaded: (code) => arrived.get(code),
    load(code) {
      const ready = arrived.get(code);
      if (ready !== undefined) return Promise.resolve(ready);
      const running = inFlight.get(code);
      if (running !== undefined) return running;
      const started = importers[code as Exclude<LanguageCode, "en">]().then(
        (messages) => {
          arrived.set(code, messages);
          inFlight.delete(code);
          return messages;
        },
        (error: unknown) => {
          inFlight.delete(code);
          throw error;
        },
      );
      inFlight.set(code, started);
      return started;
    },
  };
}

/** The application's catalogues. */
export const catalogueLoader = createCatalogueLoader({
  ja: () => import("./ja").then((module) => module.ja),
  vi: () => import("./vi").then((module) => module.vi),
});
