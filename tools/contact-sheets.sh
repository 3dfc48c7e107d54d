#!/bin/sh
# Makes one contact sheet a screen shape from the pictures that the screens play test takes
# (build/release/screenshots/screens-SHAPE-NN-NAME.png): docs/screenshots/screens-SHAPE.jpg.
# Needs ImageMagick. Run the tests first: ctest --test-dir build/release -L "play-screens|play-shop"
set -e
cd "$(dirname "$0")/.."
shots=build/release/screenshots
for shape in 4x3 16x9 21x9; do
    set -- "$shots"/screens-"$shape"-*.png
    [ -e "$1" ] || { echo "no pictures for $shape in $shots" >&2; exit 1; }
    montage "$@" -set label '%t' -geometry 400x+5+5 -tile 4x -background '#1B222C' -fill white \
        -pointsize 14 -quality 72 docs/screenshots/screens-"$shape".jpg
    echo "docs/screenshots/screens-$shape.jpg: $# screens"
done

# The shop's preview of every entry (shop-preview-all-NNN.png from the shop play test, 1280 x 720): the
# preview window and the entry's name, cut out and laid side by side.
set -- "$shots"/shop-preview-all-*.png
if [ -e "$1" ]; then
    montage "$@" -crop 450x225+688+210 +repage -geometry 240x120+3+3 -tile 10x -background "#1B222C" \
        -quality 72 docs/screenshots/shop-previews.jpg
    echo "docs/screenshots/shop-previews.jpg: $# entries"
fi

# The shop's list pictures, drawn from the models (shop-list-pictures.png, the sheet the shop itself keeps),
# on the colour of a list row.
if [ -e "$shots"/shop-list-pictures.png ]; then
    convert "$shots"/shop-list-pictures.png -background '#2A3340' -flatten -quality 80 \
        docs/screenshots/shop-list-pictures.jpg
    echo "docs/screenshots/shop-list-pictures.jpg"
fi
