#!/usr/bin/env bash
# window.reader: the reader's main road in the SDL window on a private X server, against the same
# road on the scripted host; the music heard through SDL's disk audio driver.
#
#     tests/window/reader-test.sh ISSUE_DIR ZQ49_TOOL SOUND_LEVELS WORK_DIR [RENDERER]
#
# RENDERER is the window's renderer path, auto (the default), software or accelerated.
# ISSUE_DIR holds the built ZQ#49.EXE and its issue.json. Each run gets a folder of its own,
# so that both start without module files and their written files can be compared.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
issue=$(realpath "$1")
tool=$(realpath "$2")
road_levels=$(realpath "$3")
work=$4
renderer=${5:-auto}
. "$here/road.sh"

road_scripted_reader "$issue" "$tool" "$here/reader.road" "$work"

road_start_display
road_sound="$work/window-sound.raw"
cd "$work/window-run"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$road_sound" \
    road_run "$here/reader.road" "$work/scripted" "$work" "./ZQ#49.EXE" "--renderer=$renderer"
[ "$road_code" = 0 ] || road_fail "the reader in the window ended with code $road_code"
road_check_renderer "$renderer"

# The same files, byte for byte: the modules, GoldPlay's state, the saved article.
written() { (cd "$1" && find . -type f ! -name 'ZQ#49.EXE' ! -name issue.json | sort); }
[ "$(written "$work/scripted-run")" = "$(written "$work/window-run")" ] ||
    road_fail "the runs wrote different files: $(written "$work/scripted-run" | tr '\n' ' ')" \
        "against $(written "$work/window-run" | tr '\n' ' ')"
[ -f "$work/window-run/ZQ49TEXT.038" ] || road_fail "save mode wrote no ZQ49TEXT.038"
for f in $(written "$work/window-run"); do
    cmp -s "$work/scripted-run/$f" "$work/window-run/$f" || road_fail "$f differs between the runs"
done
echo "window.reader: the window ($renderer renderer) showed every shot, played and stopped the" \
    "music, wrote the same files and ended with code 0"
