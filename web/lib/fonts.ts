// Self-hosted fonts: nothing is fetched from a font service at build or run time.
//
// Inter and Manrope's Latin files are loaded through next/font so the pages preload them; the
// remaining scripts (Vietnamese, Latin Extended, Japanese, Korean ...) come from @fontsource style
// sheets whose unicode-range slices the browser fetches only when a page shows such text.
import localFont from "next/font/local";
import "@fontsource/inter/400.css";
import "@fontsource/inter/500.css";
import "@fontsource/inter/600.css";
import "@fontsource/inter/700.css";
import "@fontsource/noto-sans-jp/400.css";
import "@fontsource/noto-sans-jp/700.css";
import "@fontsource/noto-sans-kr/400.css";
import "@fontsource/noto-sans-kr/700.css";

const interLatin = localFont({
  src: [
    { path: "../node_modules/@fontsource/inter/files/inter-latin-400-normal.woff2", weight: "400" },
    { path: "../node_modules/@fontsource/inter/files/inter-latin-500-normal.woff2", weight: "500" },
    { path: "../node_modules/@fontsource/inter/files/inter-latin-600-normal.woff2", weight: "600" },
    { path: "../node_modules/@fontsource/inter/files/inter-latin-700-normal.woff2", weight: "700" },
  ],
  variable: "--font-inter-self-hosted",
  display: "swap",
  // A metric-adjusted local fallback would catch Vietnamese letters before the Inter slices.
  adjustFontFallback: false,
});

const manropeLatin = localFont({
  src: [
    {
      path: "../node_modules/@fontsource/manrope/files/manrope-latin-600-normal.woff2",
      weight: "600",
    },
    {
      path: "../node_modules/@fontsource/manrope/files/manrope-latin-700-normal.woff2",
      weight: "700",
    },
  ],
  variable: "--font-manrope-self-hosted",
  display: "swap",
  adjustFontFallback: false,
});

/** Class names that declare the font variables; set once on the root element. */
export const fontVariableClasses = `${interLatin.variable} ${manropeLatin.variable}`;
