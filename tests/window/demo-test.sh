#!/usr/bin/env bash
# window.demo: the demo program in the SDL window on a private X server, against its own run
# on the scripted host.
#
#     tests/window/demo-test.sh DEMO SOUND_LEVELS WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
demo=$(realpath "$1")
road_levels=$(realpath "$2")
work=$3
. "$here/road.sh"

rm -rf "$work"
mkdir -p "$work"
scripted_code=0
"$demo" --script "$here/demo.road" --out "$work/scripted" || scripted_code=$?
[ "$scripted_code" = 0 ] || road_fail "the scripted run ended with code $scripted_code"

road_start_display
SDL_AUDIODRIVER=dummy road_run "$here/demo.road" "$work/scripted" "$work" "$demo"
[ "$road_code" = 0 ] || road_fail "the demo in the window ended with code $road_code"
echo "window.demo: the window showed every shot; exit code 0 as on the scripted host"
