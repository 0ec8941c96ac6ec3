import { afterEach, describe, expect, it, vi } from "vitest";
import { readItem, removeItem, storageArea, writeItem } from "./storage";

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
  sessionStorage.clear();
});

describe("guarded storage", () => {
  // Proves values round-trip in each area and the areas stay apart.
  it("reads, writes and removes in the chosen area", () => {
    writeItem("k", "local");
    writeItem("k", "session", "session");
    expect([readItem("k"), readItem("k", "session")]).toEqual(["local", "session"]);
    removeItem("k", "session");
    expect([readItem("k"), readItem("k", "session")]).toEqual(["local", null]);
  });

  // Proves a storage that throws on every call reads as empty and never throws back.
  it("behaves as empty when the web view refuses storage", () => {
    const refuse = () => {
      throw new DOMException("denied", "SecurityError");
    };
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(refuse);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(refuse);
    vi.spyOn(Storage.prototype, "removeItem").mockImplementation(refuse);
    expect(() => writeItem("k", "v")).not.toThrow();
    expect(readItem("k")).toBeNull();
    expect(() => removeItem("k")).not.toThrow();
  });

  // Proves an unreachable storage object gives null instead of an exception.
  it("gives no area when the window's storage getter throws", () => {
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    expect(storageArea("local")).toBeNull();
    expect(readItem("k")).toBeNull();
  });
});
