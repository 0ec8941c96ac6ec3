// Points the page tests' helpers at one build: its binaries and the API origin its site was
// built with, so a benchmark drives the same service and site the tests do.
import { readFileSync } from "node:fs";

/** Sets the helpers' environment for the build in `build`; returns a reader of its CMake cache. */
export function useBuild(build) {
  const cache = readFileSync(`${build}/CMakeCache.txt`, "utf8");
  const cached = (name) => {
    const line = cache.match(new RegExp(`^${name}:\\w+=(.*)$`, "m"));
    if (!line) throw new Error(`${name} is not in ${build}/CMakeCache.txt`);
    return line[1];
  };
  process.env.TAVREL_DEVSERVE = `${build}/bin/tavrel-devserve`;
  process.env.TAVREL_SERVICE = `${build}/bin/tavrel-service`;
  process.env.TAVREL_API_ORIGIN = cached("apiOrigin");
  return cached;
}
