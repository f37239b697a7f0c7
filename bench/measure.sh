#!/usr/bin/env bash
# The reader's cost as a whole process, in a real window, run by hand after a build (and the
# codec's, with "codec": see below):
#
#     bench/measure.sh [BUILD_DIR] [SECONDS] [MUSIC_SECONDS]
#
# Runs build/issue/ZQ#49.EXE (BUILD_DIR default build/) in a window on a private Xvfb display and
# drives it with xdotool along a road like the real-window test's (tests/window/road.sh), with
# music on and GoldPlay's defaults, once for each renderer path in MEASURE_RENDERERS (default
# "software accelerated": SDL's software renderer, and OpenGL, which is Mesa's rasteriser where
# there is no GPU). For each it reports:
#   - the time from start to the menu, with the answers typed as soon as each screen is up;
#   - CPU use (utime + stime from /proc/PID/stat, as a share of one core) while the menu waits,
#     and how often its main thread woke meanwhile (with music also how the share falls to the
#     main thread and to the others, which are the sound device's),
#     with music (over MUSIC_SECONDS, default 60; 300 for the five minutes of the sound goal) and
#     without (over SECONDS, default 10), and over ten page turns;
#   - the peak resident memory (VmHWM of /proc/PID/status) and the OpenGL libraries loaded;
#   - the sound's underruns and dropped backlogs over the run, from its first second, and the
#     most sound queued ahead of the device, which the window host reports at its end when
#     ZQ49_SOUND_REPORT is set;
#   - from a press that switches the music off in the music menu to the last sound at the sink,
#     less the program's own fade, on average and at worst over MEASURE_PRESSES presses (default
#     5, the song started again before each but the first), from a recording of the null sink's
#     monitor (parec; not measured on another driver).
# Sound goes to a PulseAudio null sink of the measurement's own, which plays at the real rate,
# when pulseaudio is installed and SDL_AUDIODRIVER names nothing; else to SDL_AUDIODRIVER's
# device, or SDL's disk audio driver (whose clock runs a few per cent fast) into the work folder.
# The work folder is printed at the end; a failed step leaves its captures there.
# The older bench/idle-cpu.sh measures the demo's idle CPU the same way.
# At the end come implode's whole-process figures for 18 MB inputs at every level
# (bench/implode-figures.sh, which also runs alone); ZQ49_MEASURE_IMPLODE=0 leaves them out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# ---- The codec as a whole process ----------------------------------------------------------
#
#     bench/measure.sh codec [BUILD_DIR] [MEGABYTES...]
#
# For each size (default 18 and 180 MB) makes bench_dcl's three kinds of input as files
# (build/dcl_sample_files: text-like, PCX-like, module-like), implodes them with zq49 and reports
# the whole process's wall time (best of CODEC_RUNS, default 5, each into a fresh file), MB/s of
# output and peak resident memory (GNU time's maximum RSS, the highest of the runs), and checks
# the output. Other work on the machine shows in the times: note the load printed first.
# BUILD_DIR needs zq49 and dcl_sample_files (for new inputs) in it.

# Wall microseconds of one run of "$@" into a fresh OUT (bash's own clock, nothing started
# besides), then its peak RSS in kB from a second run under GNU time: "WALL RSS".
codec_run() {
    local out=$1 TIMEFORMAT=%R wall rss
    shift
    rm -f "$out"
    wall=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    rm -f "$out"
    rss=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    echo "$(awk -v s="$wall" 'BEGIN { printf "%d", s * 1e6 }') $rss"
}

# The three inputs and their streams, SIZE MB each, in FOLDER.
codec_inputs() {
    local build=$1 size=$2 folder=$3 kind
    mkdir -p "$folder"
    "$build/dcl_sample_files" "$folder" "$size"
    for kind in text pcx module; do
        local mode=binary
        [ "$kind" = text ] && mode=ascii
        "$build/zq49" implode --mode "$mode" "$folder/$kind.bin" "$folder/$kind.imp"
    done
}

# explode: the stream of each kind decoded into a file, as a user runs it.
measure_explode() {
    local build=$1 size=$2 folder=$3 runs=${CODEC_RUNS:-5} kind i
    for kind in text pcx module; do
        local best=0 peak=0 wall rss
        for ((i = 0; i < runs; i++)); do
            read -r wall rss < <(codec_run "$folder/$kind.out" \
                "$build/zq49" explode "$folder/$kind.imp" "$folder/$kind.out")
            ((best == 0 || wall < best)) && best=$wall
            ((rss > peak)) && peak=$rss
        done
        cmp -s "$folder/$kind.out" "$folder/$kind.bin" || { echo "explode $kind: the output differs" >&2; exit 1; }
        rm -f "$folder/$kind.out"
        awk -v size="$size" -v kind="$kind" -v wall="$best" -v peak="$peak" 'BEGIN {
            printf "explode %4d MB %-7s wall %8.1f ms  %6.0f MB/s  peak %5.1f MB\n",
                size, kind, wall / 1000, size * 1e6 / wall, peak / 1024 }'
    done
}

if [ "${1:-}" = codec ]; then
    shift
    build=$(realpath "${1:-$root/build}")
    shift || true
    sizes=("$@")
    [ ${#sizes[@]} -gt 0 ] || sizes=(18 180)
    [ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2; exit 1; }
    # CODEC_INPUTS names a folder to keep the inputs in and take them from on the next run, so
    # that two builds can be compared on the same streams.
    work=${CODEC_INPUTS:-$(mktemp -d /tmp/zq49-codec.XXXXXX)}
    echo "load: $(cut -d' ' -f1-3 /proc/loadavg); the inputs: $work"
    for size in "${sizes[@]}"; do
        if [ ! -f "$work/$size/module.imp" ]; then
            echo "making $size MB of each kind..."
            codec_inputs "$build" "$size" "$work/$size"
        fi
        measure_explode "$build" "$size" "$work/$size"
    done
    [ -n "${CODEC_INPUTS:-}" ] || rm -rf "$work"
    exit 0
fi
# ---- The reader in a window ----------------------------------------------------------------
build=$(realpath "${1:-$root/build}")
span=${2:-10}
music_seconds=${3:-60}
presses=${MEASURE_PRESSES:-5}
exe="$build/issue/ZQ#49.EXE"
tool="$build/zq49"
[ -x "$exe" ] && [ -x "$tool" ] || { echo "no $exe or $tool: build first" >&2; exit 1; }
road_levels=$build/zq49-sound-levels
. "$root/tests/window/road.sh"
ROAD_STEP_TIMEOUT=${ROAD_STEP_TIMEOUT:-30}
road_step_timeout=$ROAD_STEP_TIMEOUT

renderers=${MEASURE_RENDERERS:-software accelerated}

work=$(mktemp -d /tmp/zq49-measure.XXXXXX)
mkdir -p "$work/scripted-run"
cp "$exe" "$build/issue/issue.json" "$work/scripted-run/"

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
#> libraries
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
EOF
    # Presses that switch the music off, each after the song was started again (the first:
    # still playing since the start), the sound recorded from each press to the next start; the
    # pause lets the window close its quiet sound device, which then opens again for the song.
    for press in $(seq "$presses"); do
        ((press == 1)) || printf 'click 100 200\nidle\nwait 2500\n'
        # Marked once xdotool has ended, its press handed to the X server: the mark is a few ms
        # late, which about cancels the recording's own lag behind the sink.
        printf 'move 100 184\nidle\nwait 300\npress left\n#> mark off-%s\n' "$press"
        printf 'wait 100\nrelease left\nidle\nwait 4000\n#> mark off-%s-end\n' "$press"
    done
    cat <<EOF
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

# The window's sound: a null sink of our own at the real rate, when nothing else is named.
sound_server_pid=
start_sound_server() {
    if [ -n "${SDL_AUDIODRIVER:-}" ] || ! command -v pulseaudio >/dev/null; then
        sound_driver=${SDL_AUDIODRIVER:-disk}
        return
    fi
    mkdir -p "$work/pulse-home" "$work/pulse-run"
    HOME="$work/pulse-home" XDG_RUNTIME_DIR="$work/pulse-run" pulseaudio -n --daemonize=no \
        --exit-idle-time=-1 --load=module-null-sink \
        --load="module-native-protocol-unix socket=$work/pulse.sock" >"$work/pulse.log" 2>&1 &
    sound_server_pid=$!
    for _ in $(seq 100); do [ -S "$work/pulse.sock" ] && break; sleep 0.05; done
    [ -S "$work/pulse.sock" ] || { echo "PulseAudio did not start: $work/pulse.log" >&2; exit 1; }
    export PULSE_SERVER="unix:$work/pulse.sock"
    sound_driver=pulse
}

# The sound server first: road_cleanup waits for every child to end.
measure_cleanup() {
    stop_recording
    [ -n "$sound_server_pid" ] && kill "$sound_server_pid" 2>/dev/null
    road_cleanup
}

share() { # CPU share of one core between two cpu notes
    awk -v c0="${road_cpu[$1]}" -v c1="${road_cpu[$2]}" -v t0="${road_clock[$1]}" \
        -v t1="${road_clock[$2]}" \
        'BEGIN { printf "%.2f %% of one core (%.2f s of CPU in %.1f s)", 100 * (c1 - c0) / (t1 - t0), c1 - c0, t1 - t0 }'
}

threads() { # how the CPU share between two cpu notes falls to the main thread and the others
    awk -v c0="${road_cpu[$1]}" -v c1="${road_cpu[$2]}" -v m0="${road_main_cpu[$1]}" \
        -v m1="${road_main_cpu[$2]}" -v t0="${road_clock[$1]}" -v t1="${road_clock[$2]}" \
        'BEGIN { printf "main thread %.2f %%, the other threads (the sound device) %.2f %%",
            100 * (m1 - m0) / (t1 - t0), 100 * ((c1 - c0) - (m1 - m0)) / (t1 - t0) }'
}

wakes() { # how often a second the main thread woke between two cpu notes
    awk -v w0="${road_sleeps[$1]}" -v w1="${road_sleeps[$2]}" -v t0="${road_clock[$1]}" \
        -v t1="${road_clock[$2]}" 'BEGIN { printf "%.0f", (w1 - w0) / (t1 - t0) }'
}

# What the sink plays, recorded from its monitor with little buffering, so that the recording's
# length at a mark is about what had been heard by then (a few ms behind).
recorder_pid=
start_recording() {
    road_sound=
    [ "$sound_driver" = pulse ] && command -v parec >/dev/null || return 0
    road_sound=$1
    parec -d @DEFAULT_MONITOR@ --raw --format=s16le --rate=48000 --channels=2 \
        --latency-msec=5 >"$road_sound" 2>"$road_sound.log" &
    recorder_pid=$!
}

stop_recording() {
    [ -n "$recorder_pid" ] || return 0
    kill "$recorder_pid" 2>/dev/null
    wait "$recorder_pid" 2>/dev/null || true
    recorder_pid=
}

# The program fades its music out over 63 retraces of its 60 Hz screen before it stops it: that
# much of the time from a press to silence is the program's own.
program_fade_ms=1050

# From each switch-off press to the last sound heard, less the program's own fade: "AVERAGE WORST
# COUNT" in ms, or nothing without a recording.
press_latencies() {
    [ -n "$road_sound" ] && [ -s "$road_sound" ] || return 0
    local press levels
    for press in $(seq "$presses"); do
        levels=$("$road_levels" "$road_sound" "${road_marks[off-$press]}" \
            "${road_marks[off-$press-end]}") || continue
        echo "$levels" >>"$road_work/press-levels.txt"
        echo "${levels##* }"
    done | awk -v fade="$program_fade_ms" '$1 > 0 {
        late = $1 - fade; sum += late; n++; if (n == 1 || late > worst) worst = late }
        END { if (n) printf "%.0f %.0f %d\n", sum / n, worst, n }'
}

# One run of the road in the window on a renderer path, and its figures.
window_run() {
    local renderer=$1 folder="$work/window-$1"
    mkdir -p "$folder/run"
    cp "$exe" "$build/issue/issue.json" "$folder/run/"
    echo "window run, $renderer renderer, sound through $sound_driver: about" \
        "$((music_seconds + span + 5 * presses + 40)) s..."
    cd "$folder/run"
    start_recording "$folder/monitor.raw"
    ZQ49_SOUND_REPORT=1 SDL_AUDIODRIVER=$sound_driver SDL_DISKAUDIOFILE="$folder/sound.raw" \
        road_run "$work/measure.road" "$work/scripted" "$folder" "./ZQ#49.EXE" \
        "--renderer=$renderer" >"$folder/steps.txt"
    stop_recording
    cd "$work"
    local latency average worst count
    latency=$(press_latencies)
    echo
    echo "== $renderer renderer (OpenGL libraries loaded: ${road_gl_libraries:-none})"
    echo "start to the menu (typed answers, the intro cut short): ${road_clock[menu]} s"
    echo "menu waiting, with music:    $(share music-idle-start music-idle-end)," \
        "$(wakes music-idle-start music-idle-end) wakes a second"
    echo "                             of which $(threads music-idle-start music-idle-end)"
    echo "menu waiting, without music: $(share quiet-idle-start quiet-idle-end)," \
        "$(wakes quiet-idle-start quiet-idle-end) wakes a second"
    echo "ten page turns:              $(share turns-start turns-end)"
    echo "peak resident memory:        $((road_peak_kb / 1024)) MB (${road_peak_kb} kB VmHWM)"
    echo "sound through $sound_driver: $(grep -h 'zq49: sound:' "$folder/window-stderr.txt" |
        sed 's/^zq49: sound: //' || echo 'no report')"
    if [ -n "$latency" ]; then
        read -r average worst count <<<"$latency"
        echo "press to silence, beyond the program's ${program_fade_ms} ms fade: ${average} ms on" \
            "average, ${worst} ms at worst ($count presses)"
    else
        echo "press to silence: not measured (no recording of the sink)"
    fi
    echo "exit code: $road_code"
    echo
}

echo "scripted run for the expected pictures..."
(cd "$work/scripted-run" && "$tool" script "$work/measure.road" "$work/scripted")
road_start_display
trap measure_cleanup EXIT
start_sound_server
for renderer in $renderers; do window_run "$renderer"; done
echo "the work folder: $work"

# --- implode: whole process, 18 MB of each kind, every level ---
if [ "${ZQ49_MEASURE_IMPLODE:-1}" != 0 ]; then
    echo
    echo "implode, whole process:"
    "$root/bench/implode-figures.sh" "$build"
fi
