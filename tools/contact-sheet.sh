#!/usr/bin/env bash
# Puts every generated bitmap on one labelled sheet, to look the artwork over.
# Usage: tools/contact-sheet.sh <build folder> [output.png]
set -euo pipefail
generated="$1/resources/generated"
out="${2:-$1/contact-sheet.png}"
montage -label '%t' -background '#404040' -fill white -filter point \
    -geometry '+6+6' -tile 6x "$generated"/1[0-4][0-9].png "$generated"/13[0-2].jpg "$out"
echo "$out"
