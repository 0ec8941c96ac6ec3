import { describe, expect, it, vi } from "vitest";
import { createCatalogueLoader, catalogueLoader } from "./catalogueLoader";
import { en, type Messages } from "./en";
import { ja } from "./ja";
import { vi as vietnamese } from "./vi";

const marked = (name: string): Messages => ({ ...en, common: { ...en.common, language: name } });

describe("createCatalogueLoader", () => {
  // Proves English needs no fetch and the others arrive only once asked for.
  it("has English at once and fetches the others on demand", async () => {
    const ja = vi.fn(async () => marked("ja"));
    const loader = createCatalogueLoader({ ja, vi: vi.fn(async () => marked("vi")) });
    expect(loader.loaded("en")).toBe(en);
    expect(loader.loaded("ja")).toBeUndefined();
    expect(ja).not.toHaveBeenCalled();
    expect((await loader.load("ja")).common.language).toBe("ja");
    expect(loader.loaded("ja")?.common.language).toBe("ja");
  });

  // Proves concurrent and later requests share one fetch.
  it("fetches each language once", async () => {
    const ja = vi.fn(async () => marked("ja"));
    const loader = createCatalogueLoader({ ja, vi: vi.fn(async () => marked("vi")) });
    await Promise.all([loader.load("ja"), loader.load("ja")]);
    await loader.load("ja");
    expect(ja).toHaveBeenCalledTimes(1);
  });

  // Proves a failed fetch is reported, leaves nothing behind and is retried on the next request.
  it("reports a failed fetch and retries it later", async () => {
    const ja = vi
      .fn<() => Promise<Messages>>()
      .mockRejectedValueOnce(new Error("chunk failed"))
      .mockResolvedValueOnce(marked("ja"));
    const loader = createCatalogueLoader({ ja, vi: vi.fn(async () => marked("vi")) });
    await expect(loader.load("ja")).rejects.toThrow("chunk failed");
    expect(loader.loaded("ja")).toBeUndefined();
    expect((await loader.load("ja")).common.language).toBe("ja");
    expect(ja).toHaveBeenCalledTimes(2);
  });
});

describe("catalogueLoader", () => {
  // Proves the application's importers deliver each language's own catalogue.
  it.each([
    ["ja", ja],
    ["vi", vietnamese],
  ] as const)("loads %s", async (code, catalogue) => {
    expect(await catalogueLoader.load(code)).toBe(catalogue);
  });
});
