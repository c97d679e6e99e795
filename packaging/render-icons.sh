#!/bin/bash
# Renders the committed PNG icons from the SVG; run it after changing the SVG (needs rsvg-convert).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 48 256; do
    rsvg-convert --width "$size" --height "$size" "$here/org.velmora.Velmora.svg" \
        --output "$here/icons/org.velmora.Velmora-$size.png"
done
