#!/usr/bin/env bash
# window.fullscreen: Alt+Enter in the reader's window on a private X server without a window
# manager, against the same road on the scripted host.
#
#     tests/window/fullscreen-test.sh ISSUE_DIR ZQ49_TOOL WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
issue=$(realpath "$1")
tool=$(realpath "$2")
work=$3
. "$here/road.sh"

road_scripted_reader "$issue" "$tool" "$here/fullscreen.road" "$work"
road_start_display
cd "$work/window-run"
SDL_AUDIODRIVER=dummy road_run "$here/fullscreen.road" "$work/scripted" "$work" "./ZQ#49.EXE"
[ "$road_code" = 0 ] || road_fail "the reader in the window ended with code $road_code"
echo "window.fullscreen: full screen and back showed every shot whole; exit code 0"
