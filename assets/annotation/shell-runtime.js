// The desktop shell's page runtime (window operations, drag regions, edge resizing). It exists
// only inside the app; in a plain browser the import fails and the pages work without it.
let loading = null;

/** Loads the runtime once; resolves to its module, or null where there is no shell. */
export function loadShellRuntime() {
  loading ??= import("/__tavrel/runtime.js").catch(() => null);
  return loading;
}
