#!/usr/bin/env bash
# The reader's cost as a whole process, in a real window, run by hand after a build:
#
#     bench/measure.sh [BUILD_DIR] [SECONDS] [MUSIC_SECONDS]
#
# Runs build/issue/ZQ#49.EXE (BUILD_DIR default build/) in a window on a private Xvfb display and
# drives it with xdotool along a road like the real-window test's (tests/window/road.sh), with
# music on and GoldPlay's defaults. It reports:
#   - the time from start to the menu, with the answers typed as soon as each screen is up;
#   - CPU use (utime + stime from /proc/PID/stat, as a share of one core) while the menu waits,
#     with music (over MUSIC_SECONDS, default 60) and without (over SECONDS, default 10), and
#     over ten page turns;
#   - the peak resident memory (VmHWM of /proc/PID/status);
#   - the sound's underruns and dropped backlogs over the run, which the window host reports
#     at its end when ZQ49_SOUND_REPORT is set.
# Sound goes through SDL's disk audio driver, which plays at the real rate, into the work
# folder (about 11 MB a minute); SDL_AUDIODRIVER=pulse (or alsa) measures a real device.
# The work folder is printed at the end; a failed step leaves its captures there.
# The older bench/idle-cpu.sh measures the demo's idle CPU the same way.
# At the end come implode's whole-process figures for 18 MB inputs at every level
# (bench/implode-figures.sh, which also runs alone); ZQ49_MEASURE_IMPLODE=0 leaves them out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
span=${2:-10}
music_seconds=${3:-60}
exe="$build/issue/ZQ#49.EXE"
tool="$build/zq49"
[ -x "$exe" ] && [ -x "$tool" ] || { echo "no $exe or $tool: build first" >&2; exit 1; }
road_levels=$build/zq49-sound-levels
. "$root/tests/window/road.sh"
ROAD_STEP_TIMEOUT=${ROAD_STEP_TIMEOUT:-30}
road_step_timeout=$ROAD_STEP_TIMEOUT

work=$(mktemp -d /tmp/zq49-measure.XXXXXX)
mkdir -p "$work/scripted-run" "$work/window-run"
for folder in "$work/scripted-run" "$work/window-run"; do
    cp "$exe" "$build/issue/issue.json" "$folder/"
done

music_ms=$((music_seconds * 1000))
span_ms=$((span * 1000))
{
    cat <<'EOF'
idle
wait 100
shot q-music
key i
idle
wait 100
shot q-gus
key n
EOF
    for screen in device port irq rate modules; do
        printf 'idle\nwait 100\nshot q-%s\nkey Enter\n' "$screen"
    done
    cat <<EOF
idle
wait 100
shot card-menu
key 1
wait 1500
shot intro
keydown Esc
wait 100
keyup Esc
idle
wait 100
shot title
click 320 240
idle
wait 100
shot menu
#> clock menu
#> cpu music-idle-start
#> sleep $music_ms
#> cpu music-idle-end
#> cpu turns-start
EOF
    for turn in 1 2 3 4 5; do
        printf 'click 133 440\nidle\nwait 100\nshot page-2\nclick 105 440\nidle\nwait 100\nshot page-1-%s\n' "$turn"
    done
    cat <<EOF
#> cpu turns-end
click 372 440
idle
wait 1500
shot music-menu
click 100 184
idle
wait 1500
shot music-off
click 372 440
idle
wait 100
shot menu-quiet
#> cpu quiet-idle-start
#> sleep $span_ms
#> cpu quiet-idle-end
#> memory
click 457 440
wait 3000
EOF
} >"$work/measure.road"

echo "scripted run for the expected pictures..."
(cd "$work/scripted-run" && "$tool" script "$work/measure.road" "$work/scripted")
road_start_display
cd "$work/window-run"
echo "window run: about $((music_seconds + span + 40)) s..."
ZQ49_SOUND_REPORT=1 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} \
    SDL_DISKAUDIOFILE="$work/window-sound.raw" \
    road_run "$work/measure.road" "$work/scripted" "$work" "./ZQ#49.EXE" >"$work/steps.txt"

share() { # CPU share of one core between two cpu notes
    awk -v c0="${road_cpu[$1]}" -v c1="${road_cpu[$2]}" -v t0="${road_clock[$1]}" \
        -v t1="${road_clock[$2]}" \
        'BEGIN { printf "%.2f %% of one core (%.2f s of CPU in %.1f s)", 100 * (c1 - c0) / (t1 - t0), c1 - c0, t1 - t0 }'
}
echo
echo "start to the menu (typed answers, the intro cut short): ${road_clock[menu]} s"
echo "menu waiting, with music:    $(share music-idle-start music-idle-end)"
echo "menu waiting, without music: $(share quiet-idle-start quiet-idle-end)"
echo "ten page turns:              $(share turns-start turns-end)"
echo "peak resident memory:        $((road_peak_kb / 1024)) MB (${road_peak_kb} kB VmHWM)"
echo "sound: $(grep -h 'zq49: sound:' "$work/window-stderr.txt" | sed 's/^zq49: sound: //' || echo 'no report')"
echo "exit code: $road_code; the work folder: $work"

# --- implode: whole process, 18 MB of each kind, every level ---
if [ "${ZQ49_MEASURE_IMPLODE:-1}" != 0 ]; then
    echo
    echo "implode, whole process:"
    "$root/bench/implode-figures.sh" "$build"
fi
