// First-load JavaScript of every exported route: the scripts each page document loads before
// anything else (script tags and script preloads, without the no-module polyfills), each
// gzip-compressed, summed per route.
// Run after `npm run build` in web/: node bench/first_load_js.mjs [path/to/web/out]
// Writes the table to bench/results/first-load-js.txt as well as to the terminal.
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const out = process.argv[2] ?? fileURLToPath(new URL("../web/out", import.meta.url));
const resultFile = fileURLToPath(new URL("results/first-load-js.txt", import.meta.url));
// Budgets: signed-in pages and the meeting page (design targets, gzip).
const SIGNED_IN_KIB = 150;
const MEETING_KIB = 250;

function htmlFiles(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === "_next" ? [] : htmlFiles(path);
    return entry.name.endsWith(".html") ? [path] : [];
  });
}

function routeOf(file) {
  const name = relative(out, file).replace(/\.html$/, "");
  return name === "index" ? "/" : `/${name}`;
}

function scriptsOf(html) {
  const sources = new Set();
  for (const match of html.matchAll(/<script[^>]*\ssrc="([^"]+)"[^>]*>/g)) {
    // Polyfills for browsers without modules are never fetched by the web views we ship in.
    if (/\snomodule/i.test(match[0])) continue;
    sources.add(match[1]);
  }
  for (const match of html.matchAll(/<link[^>]*rel="preload"[^>]*>/g)) {
    if (!/\sas="script"/.test(match[0])) continue;
    const href = /\shref="([^"]+)"/.exec(match[0]);
    if (href) sources.add(href[1]);
  }
  return [...sources].filter((src) => src.startsWith("/_next/"));
}

const gzipCache = new Map();
function gzipBytes(src) {
  const path = join(out, src.split("?")[0]);
  if (!gzipCache.has(path)) gzipCache.set(path, gzipSync(readFileSync(path), { level: 9 }).length);
  return gzipCache.get(path);
}

function budgetOf(route) {
  if (route.startsWith("/recordings/")) return { budget: MEETING_KIB, kind: "meeting page" };
  return { budget: SIGNED_IN_KIB, kind: "page" };
}

const rows = htmlFiles(out)
  .map((file) => {
    const route = routeOf(file);
    const scripts = scriptsOf(readFileSync(file, "utf8"));
    const kib = scripts.reduce((sum, src) => sum + gzipBytes(src), 0) / 1024;
    return { route, scripts: scripts.length, kib, ...budgetOf(route) };
  })
  .filter((row) => row.route !== "/404" && row.route !== "/_not-found")
  .sort((a, b) => a.route.localeCompare(b.route));

function line(row) {
  const verdict = row.kib <= row.budget ? "within" : "OVER";
  return [
    row.route.padEnd(36),
    String(row.scripts).padStart(7),
    row.kib.toFixed(1).padStart(8),
    `<= ${row.budget}`.padStart(8),
    ` ${verdict} (${row.kind})`,
  ].join(" ");
}

const lines = [
  `First-load JavaScript per route, gzip level 9, from ${out}`,
  `Target (design): signed-in pages <= ${SIGNED_IN_KIB} KiB, meeting page <= ${MEETING_KIB} KiB`,
  "",
  `${"route".padEnd(36)} ${"scripts".padStart(7)} ${"KiB".padStart(8)} ${"target".padStart(8)}  verdict`,
  ...rows.map(line),
];
const text = `${lines.join("\n")}\n`;
mkdirSync(dirname(resultFile), { recursive: true });
writeFileSync(resultFile, text);
process.stdout.write(text);
