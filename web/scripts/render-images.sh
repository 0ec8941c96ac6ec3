#!/usr/bin/env bash
# Renders the site's images from the SVG sources in assets-src/. The outputs are committed;
# run this again after changing a source. Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

src=assets-src
pub=public

png() { # source, size, output
  mkdir -p "$(dirname "$3")"
  rsvg-convert --width "$2" --height "$2" --keep-aspect-ratio "$src/$1" --output "$3"
}

# Site icons sit beside the layouts so that pages link them with a content hash: the app's at the
# root, the sibling product's in its own segment.
png tavrel-logo.svg 32 app/icon.png
png brevane-logo.svg 32 app/brevane/icon.png
png tavrel-logo.svg 128 "$pub/tavrel-logo.png"
png tavrel-logo.svg 256 "$pub/mobile/auth-logo.png"
png tavrel-logo.svg 192 "$pub/mobile/logo.png"
png brevane-logo.svg 256 "$pub/mobile/brevane.png"
png download-windows.svg 96 "$pub/download/windows.png"
png download-macos.svg 96 "$pub/download/macos.png"

mkdir -p "$pub/flags"
for flag in us jp vn; do
  cp "$src/flag-$flag.svg" "$pub/flags/$flag.svg"
done

tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
rsvg-convert "$src/dashboard-bg.svg" --output "$tmp"
convert "$tmp" -strip -quality 82 -interlace Plane "$pub/mobile/dashboard-bg.jpg"
