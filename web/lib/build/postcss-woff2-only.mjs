// PostCSS plugin: keeps only the WOFF2 sources of @font-face rules. Every web view the site runs
// in reads WOFF2, and the @fontsource sheets also list WOFF copies that would double the fonts
// shipped inside the desktop program.
const WOFF_SOURCE = /,\s*url\([^)]*\)\s*format\(\s*["']woff["']\s*\)/g;

/** @type {import("postcss").PluginCreator<void>} */
const woff2Only = () => ({
  postcssPlugin: "woff2-only",
  AtRule: {
    "font-face": (rule) => {
      rule.walkDecls("src", (decl) => {
        if (decl.value.includes("woff2")) decl.value = decl.value.replace(WOFF_SOURCE, "");
      });
    },
  },
});
woff2Only.postcss = true;

export default woff2Only;
