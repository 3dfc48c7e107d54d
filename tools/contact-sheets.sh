#!/bin/sh
# Makes one contact sheet a screen shape from the pictures that the screens play test takes
# (build/release/screenshots/screens-SHAPE-NN-NAME.png): docs/screenshots/screens-SHAPE.jpg.
# Needs ImageMagick. Run the test first: ctest --test-dir build/release -L play-screens
set -e
cd "$(dirname "$0")/.."
shots=build/release/screenshots
for shape in 4x3 16x9 21x9; do
    set -- "$shots"/screens-"$shape"-*.png
    [ -e "$1" ] || { echo "no pictures for $shape in $shots" >&2; exit 1; }
    montage "$@" -set label '%t' -geometry 480x+6+6 -tile 4x -background '#1B222C' -fill white \
        -pointsize 15 -quality 82 docs/screenshots/screens-"$shape".jpg
    echo "docs/screenshots/screens-$shape.jpg: $# screens"
done
