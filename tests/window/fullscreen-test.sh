#!/usr/bin/env bash
# window.fullscreen: Alt+Enter in the reader's window on a private X server without a window
# manager, against the same road on the scripted host.
#
#     tests/window/fullscreen-test.sh ISSUE_DIR ZQ49_TOOL WORK_DIR [RENDERER]
#
# RENDERER is the window's renderer path, auto (the default), software or accelerated.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
issue=$(realpath "$1")
tool=$(realpath "$2")
work=$3
renderer=${4:-auto}
. "$here/road.sh"

road_scripted_reader "$issue" "$tool" "$here/fullscreen.road" "$work"
road_start_display
cd "$work/window-run"
SDL_AUDIODRIVER=dummy road_run "$here/fullscreen.road" "$work/scripted" "$work" "./ZQ#49.EXE" \
    "--renderer=$renderer"
[ "$road_code" = 0 ] || road_fail "the reader in the window ended with code $road_code"
road_check_renderer "$renderer"
echo "window.fullscreen: full screen, back and odd sizes showed every shot whole ($renderer" \
    "renderer); exit code 0"
