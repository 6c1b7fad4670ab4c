#!/usr/bin/env bash
# Renders the game's icon (dist/icons/io.github.ringbound.Ringbound.svg) into the PNG sizes the
# desktop's hicolor theme and the window use: content/icons/ringbound-48.png, -128 and -256.
# Run it after editing the SVG and commit the PNGs with it (rsvg-convert is in librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
svg=dist/icons/io.github.ringbound.Ringbound.svg
mkdir -p content/icons
for size in 48 128 256; do
  rsvg-convert --width "$size" --height "$size" "$svg" --output "content/icons/ringbound-$size.png"
done
