#!/usr/bin/env bash
# Idle CPU of the window host, run by hand after a build:
#
#     bench/idle-cpu.sh [BUILD_DIR] [SECONDS]
#
# Starts the demo (BUILD_DIR/zq49-demo, default build/) in a real window on a private Xvfb
# display, lets it reach its wait for a click, then reads the process's CPU time (utime + stime,
# fields 14 and 15 of /proc/PID/stat) over SECONDS (default 10) and prints it as a share of one
# core. The aim is at most 1 %. Finally it clicks into the window with xdotool and checks that the
# demo ends with exit code 0. Needs Xvfb and xdotool (tools/ensure-packages.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
span=${2:-10}
demo="$build/zq49-demo"
[ -x "$demo" ] || { echo "no $demo: build first" >&2; exit 1; }

display=:99
while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$(( ${display#:} + 1 ))"; done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
demo_pid=
cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$demo" >/dev/null &
demo_pid=$!
sleep 3 # start-up and the fade-in, then the demo waits for the click

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$demo_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$span"
after=$(cpu_ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
    cpu = t / hz; wall = e - s;
    printf "idle CPU: %.3f s of CPU in %.1f s = %.2f %% of one core\n", cpu, wall, 100 * cpu / wall }'

window=$(xdotool search --sync --name "ZYNOQUARTEL #49" | head -1)
xdotool mousemove --window "$window" 320 240 click 1
status=0
wait "$demo_pid" || status=$?
demo_pid=
echo "demo exit code after the click: $status"
[ "$status" -eq 0 ]
