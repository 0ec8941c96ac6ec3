import { fileURLToPath } from "node:url";

// The build bundles this file, so a local plugin is named by its absolute path.
const woff2Only = fileURLToPath(new URL("./lib/build/postcss-woff2-only.mjs", import.meta.url));

export default {
  plugins: {
    "@tailwindcss/postcss": {},
    [woff2Only]: {},
  },
};
