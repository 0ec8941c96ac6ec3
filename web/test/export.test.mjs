// Checks the exported site in web/out (run `npm run build` first): the file tree the desktop host
// embeds, the head of every document, the static assets and the app-link files.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { describe, it } from "node:test";
import { fileURLToPath } from "node:url";

const out = process.env.TAVREL_WEB_OUT ?? fileURLToPath(new URL("../out", import.meta.url));
const read = (path) => readFileSync(join(out, path), "utf8");

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(path) : [relative(out, path)];
  });
}

function pngSize(path) {
  const bytes = readFileSync(join(out, path));
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG", `${path} is not a PNG`);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const files = filesUnder(out);
const htmlFiles = files.filter((file) => file.endsWith(".html"));

describe("exported tree", () => {
  // Proves the routes, assets and app-link files of the site all exist.
  it("has the required files", () => {
    const required = [
      "index.html",
      "index.txt",
      "404.html",
      "icon.png",
      "tavrel-logo.png",
      "flags/us.svg",
      "flags/jp.svg",
      "flags/vn.svg",
      "download/windows.png",
      "download/macos.png",
      "mobile/auth-logo.png",
      "mobile/logo.png",
      "mobile/dashboard-bg.jpg",
      "mobile/brevane.png",
      "brevane/icon.png",
      ".well-known/apple-app-site-association",
      ".well-known/assetlinks.json",
    ];
    assert.deepEqual(
      required.filter((file) => !existsSync(join(out, file))),
      [],
    );
  });

  // Proves in-app navigation can fetch a payload for every page except the not-found document.
  it("has a page payload beside every document", () => {
    const missing = htmlFiles
      .filter((file) => file !== "404.html")
      .map((file) => file.replace(/\.html$/, ".txt"))
      .filter((file) => !existsSync(join(out, file)));
    assert.deepEqual(missing, []);
  });

  // Proves the images have the pixel sizes the pages lay out for.
  it("has images of the expected sizes", () => {
    const expected = {
      "icon.png": [32, 32],
      "tavrel-logo.png": [128, 128],
      "download/windows.png": [96, 96],
      "download/macos.png": [96, 96],
      "brevane/icon.png": [32, 32],
    };
    for (const [file, size] of Object.entries(expected))
      assert.deepEqual(pngSize(file), size, file);
    const jpeg = readFileSync(join(out, "mobile/dashboard-bg.jpg"));
    assert.equal(jpeg.readUInt16BE(0), 0xffd8, "dashboard-bg.jpg is not a JPEG");
  });
});

describe("documents", () => {
  // Proves the root document carries the language, viewport, default title and the icon link.
  it("gives the index page the shared head", () => {
    const html = read("index.html");
    assert.match(html, /<html[^>]* lang="en"/);
    assert.match(
      html,
      /<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover"\/>/,
    );
    assert.match(html, /<title>Quorix Tavrel<\/title>/);
    assert.match(
      html,
      /<meta name="description" content="AI-powered meeting recorder with live web demo generation"\/>/,
    );
    assert.match(
      html,
      /<link rel="icon" href="\/icon\.png\?[^"]+" sizes="32x32" type="image\/png"\/>/,
    );
  });

  // Proves the not-found document has its own title, heading and line.
  it("renders the not-found document", () => {
    const html = read("404.html");
    assert.match(html, /<title>404: This page could not be found\.<\/title>/);
    assert.match(html, /<h1[^>]*>404<\/h1>/);
    assert.match(html, />This page could not be found\.</);
  });

  // Proves no document loads anything from another host: the site must work with no network.
  it("links only to its own origin", () => {
    for (const file of htmlFiles) {
      const references = [
        ...read(file).matchAll(/<(?:link|script|img)[^>]*(?:href|src)="([^"]+)"/g),
      ];
      const external = references.map((match) => match[1]).filter((url) => !url.startsWith("/"));
      assert.deepEqual(external, [], file);
    }
  });
});

describe("fonts", () => {
  const sheets = files.filter((file) => file.endsWith(".css"));
  const css = sheets.map(read).join("\n");

  // Proves fonts are self-hosted WOFF2 files and every address in the style sheets resolves.
  it("ships only WOFF2 files and references no missing one", () => {
    const fonts = files.filter((file) => /\.(woff2?|ttf|otf|eot)$/.test(file));
    assert.ok(fonts.length > 0, "no font files exported");
    assert.deepEqual(
      fonts.filter((file) => !file.endsWith(".woff2")),
      [],
    );
    const targets = sheets.flatMap((sheet) =>
      [...read(sheet).matchAll(/url\(([^)]+)\)/g)].flatMap((match) => {
        const url = match[1].replace(/["']/g, "");
        if (url.startsWith("data:")) return [];
        return [/^[a-z]+:/i.test(url) ? url : join(url.startsWith("/") ? "" : dirname(sheet), url)];
      }),
    );
    assert.ok(targets.length > 0, "style sheets reference no font");
    assert.deepEqual(
      targets.filter((target) => !existsSync(join(out, target))),
      [],
    );
  });

  // Proves the four families are exposed to the style sheets and the Latin faces are preloaded.
  it("exposes the four families and preloads the Latin faces", () => {
    for (const variable of ["inter", "noto-sans-jp", "noto-sans-kr", "manrope"]) {
      assert.match(css, new RegExp(`--font-${variable}-self-hosted:`), variable);
    }
    const preloads = [
      ...read("index.html").matchAll(/<link rel="preload" href="([^"]+)" as="font"/g),
    ];
    assert.ok(preloads.length >= 2, "fonts are not preloaded");
    for (const [, href] of preloads) assert.ok(statSync(join(out, href)).size > 0, href);
  });
});

describe("app-link association files", () => {
  // Proves the iOS file routes shared recordings to the app.
  it("has the iOS association shape", () => {
    const association = JSON.parse(read(".well-known/apple-app-site-association"));
    const details = association.applinks.details;
    assert.equal(details.length, 1);
    assert.equal(details[0].appIDs.length, 1);
    assert.match(details[0].appIDs[0], /^[A-Z0-9]+\.[a-z0-9.]+$/);
    assert.deepEqual(details[0].components, [
      { "/": "/recordings/share/*", comment: "Open shared Tavrel recordings in the mobile app." },
    ]);
  });

  // Proves the Android statement is well formed with three upper-case SHA-256 fingerprints.
  it("has the Android statement shape", () => {
    const statements = JSON.parse(read(".well-known/assetlinks.json"));
    assert.equal(statements.length, 1);
    const [statement] = statements;
    assert.deepEqual(statement.relation, ["delegate_permission/common.handle_all_urls"]);
    assert.equal(statement.target.namespace, "android_app");
    assert.match(statement.target.package_name, /^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+$/);
    assert.equal(statement.target.sha256_cert_fingerprints.length, 3);
    for (const fingerprint of statement.target.sha256_cert_fingerprints) {
      assert.match(fingerprint, /^([0-9A-F]{2}:){31}[0-9A-F]{2}$/);
    }
  });
});
