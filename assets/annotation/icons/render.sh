#!/bin/sh
# Renders each SVG source in src/ into the 64×64 PNG that the toolbox shows.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing a source.
set -eu
cd "$(dirname "$0")"
for source in src/*.svg; do
  name=$(basename "$source" .svg)
  rsvg-convert --width 64 --height 64 --keep-aspect-ratio --output "$name.png" "$source"
done
