#!/usr/bin/env bash
# Makes the README's screenshots: the sample issue's reader runs headless on the scripted host
# (`zq49 script`) through start-up with music, the menu, an article, two pictures, save mode and
# the music menu, and its shots land in docs/screenshots/. Run by hand from anywhere, after a
# build (./run or ./test, or cmake with the sample manifest); it brings the tool and the sample
# program up to date first. The reader runs in a temporary folder, so nothing lands in build/issue.
# The PNGs keep the screen's own size: 720×400 for text mode, 640×480 for the graphic screens and
# 320×200 for the intro.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ49_BUILD:-$root/build}
cmake --build "$build" --target zq49 zq_sample_program >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cp "$build/issue/ZQ#49.EXE" "$build/issue/issue.json" "$work/run/"

# Menu rows are 16 pixels high from y 112, the left column at x 40, the right one at x 400; the
# buttons sit at y 440: previous 101, next 134, back 200, save 285, music 372, quit 457.
cat > "$work/screens.zqs" <<'SCRIPT'
idle
shot start-up             # the music question
key i
idle
key n                     # no UltraSound: the player's set-up
idle
key Enter
idle
key Enter
idle
key Enter
idle
key Enter                 # its defaults; then the module question
idle
key i                     # unpack
idle
wait 50
shot card-menu
key 1                     # VESA
wait 4000
shot intro
wait 13000                # the intro ends by itself at its song's third order position
idle
wait 50
shot title
click 320 240
idle
move 300 262              # resting over the titles
wait 50
shot menu
click 40 152              # page 1, row 2: the editorial
idle
move 610 440
wait 50
shot article
click 200 440             # back
idle
click 134 440             # page 2
idle
click 400 184             # row 22: the spheres
idle
move 639 479
wait 50
shot picture-spheres
click 639 479
idle
click 400 200             # row 23: the pixel art
idle
move 639 479
wait 50
shot picture-pixelart
click 639 479
idle
click 285 440             # save mode
idle
move 392 180              # over a title, as if to save it
wait 600
shot save-mode
click 285 440             # leave it
idle
click 372 440             # the music menu
idle
move 300 290
wait 50
shot music-menu
click 372 440
idle
click 457 440             # quit
wait 3000
SCRIPT

shots=(start-up card-menu intro title menu article picture-spheres picture-pixelart save-mode
       music-menu)
(cd "$work/run" && "$build/zq49" script ../screens.zqs ../out)
[ "$(cat "$work/out/exit-code")" = 0 ] || { echo "the reader ended with $(cat "$work/out/exit-code")" >&2; exit 1; }
for name in "${shots[@]}"; do
    [ -s "$work/out/$name.png" ] || { echo "no shot $name" >&2; exit 1; }
done
# Only a complete set replaces the screenshots.
mkdir -p "$root/docs/screenshots"
for name in "${shots[@]}"; do
    cp "$work/out/$name.png" "$root/docs/screenshots/$name.png.tmp"
    mv "$root/docs/screenshots/$name.png.tmp" "$root/docs/screenshots/$name.png"
done
printf 'docs/screenshots/%s.png\n' "${shots[@]}"
