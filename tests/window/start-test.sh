#!/usr/bin/env bash
# window.start: how the reader's window host starts against its environment. Without a display it
# must end at once, before the first question, with one line that says how to get one; with an
# invisible driver named it runs; without a sound device it says so in one line and runs silent.
# A run that starts is ended as a closed window would end it (SIGTERM, which SDL turns into a
# quit), after the first question has appeared.
#
#     tests/window/start-test.sh ISSUE_DIR WORK_DIR
set -euo pipefail
issue=$(realpath "$1")
work=$2

rm -rf "$work"
mkdir -p "$work/run"
cp "$issue/ZQ#49.EXE" "$work/run/"
: >"$work/empty-alsa.conf"

no_display="ZQ#49.EXE: there is no display to open a window on: run it in a desktop session, over \`ssh -X\`, or headless under \`xvfb-run\`"
no_sound="no sound device found: the reader runs silent"
question="AKARSZ ZENÉT? (I/N)"

# name | environment (on top of one without any display or driver) | exit code | standard error
cases=(
    "no display, no driver named||1|$no_display"
    "a display that does not answer|DISPLAY=:65000|1|$no_display"
    "a Wayland socket that is not there|WAYLAND_DISPLAY=zq49-none XDG_RUNTIME_DIR=$work|1|$no_display"
    "offscreen named|SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy|0|"
    "dummy named|SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy|0|"
    "offscreen named after x11|SDL_VIDEODRIVER=x11,offscreen SDL_AUDIODRIVER=dummy|0|"
    "ALSA without a sound card|SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$work/empty-alsa.conf|0|$no_sound"
    "a sound driver that is not there|SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=zq49-none|0|$no_sound"
)

failures=0
fail() {
    echo "FAIL: $1: $2" >&2
    failures=$((failures + 1))
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name environment want_code want_err <<<"$entry"
    out="$work/stdout.txt" err="$work/stderr.txt"
    read -r -a assignments <<<"$environment"
    (cd "$work/run" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR \
        -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "${assignments[@]}" "./ZQ#49.EXE") \
        </dev/null >"$out" 2>"$err" &
    pid=$!
    if [ "$want_code" = 0 ]; then
        for _ in $(seq 200); do
            grep -qF "$question" "$out" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        grep -qF "$question" "$out" || fail "$name" "the first question never appeared"
        kill -TERM "$pid" 2>/dev/null || true
    else
        for _ in $(seq 200); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$pid" 2>/dev/null; then
            fail "$name" "still running after 10 s"
            kill -KILL "$pid"
        fi
        [ ! -s "$out" ] || fail "$name" "the program started: $(head -c 200 "$out")"
    fi
    code=0
    wait "$pid" || code=$?
    [ "$code" = "$want_code" ] || fail "$name" "exit code $code, not $want_code"
    [ "$(cat "$err")" = "$want_err" ] || fail "$name" "standard error was: $(cat "$err")"
    echo "window.start: $name: exit code $code"
done
[ "$failures" = 0 ] || exit 1
