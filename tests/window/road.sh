# The real-window test's machinery, sourced by the tests of this folder (and bench/measure.sh).
#
# A road is a script of the scripted host (host/script.h) that also drives the window:
#   shot NAME        the scripted host saves the frame; the window is captured again and again
#                    until its picture is that frame (ROAD_STEP_TIMEOUT seconds, default 20)
#   key, move, click, press, release, close
#                    the same input through xdotool, pointer positions mapped from the 640×480
#                    screen through the window's letterbox
#   wait MS          time passes: emulated on the scripted host, real in the window
#   idle             the scripted host's pacing; the window needs none, its shots synchronise
# and lines that the scripted host reads as comments, for the window alone:
#   #> sleep MS      let real time pass
#   #> mark NAME     note how far the sound file has come (SDL's disk audio driver)
#   #> resize W H    give the window another size
#   #> alt-enter     Alt+Enter, the host's full-screen toggle
#   #> loud A B      the sound between two marks is music: most quarter seconds are heard
#   #> quiet A B     the sound between two marks is silence
# and, for measurements (bench/measure.sh):
#   #> clock NAME    note the seconds since the program started
#   #> cpu NAME      note the program's CPU time so far (utime + stime of /proc/PID/stat), its
#                    main thread's (road_main_cpu) and how often that thread has slept
#                    (voluntary_ctxt_switches)
#   #> memory        note the program's peak resident memory (VmHWM of /proc/PID/status)
#   #> libraries     note which OpenGL libraries the program has loaded (road_gl_libraries)
# A mark may carry an offset, "menu+500"; "end" is the end of the sound file.
#
# Comparison: a 640×480 frame in a 640×480 area is shown texel for texel, so it must match
# exactly. A text-mode (720×400) or 320×200 frame reaches the window through whole-factor blow-up
# and one bilinear step; the expected picture is made the same way, and every pixel must then lie
# within 3 % of it (the implementations' rounding: SDL's software renderer filters in fixed
# point and lands up to 6 levels of 255 off at sharp edges), which no change of a glyph or a
# colour can hide in.

road_step_timeout=${ROAD_STEP_TIMEOUT:-20}
road_display=
road_xvfb_pid=
road_window=
road_pid=
road_sound=
road_work=
declare -A road_marks=() road_clock=() road_cpu=() road_main_cpu=() road_sleeps=()
road_peak_kb=
road_gl_libraries=
road_checks=()

road_fail() {
    echo "FAIL: $*" >&2
    # What the program said is often the reason.
    if [ -n "$road_work" ] && [ -s "$road_work/window-stderr.txt" ]; then
        echo "the program's standard error:" >&2
        tail -n 20 "$road_work/window-stderr.txt" >&2
    fi
    exit 1
}

road_seconds() {
    awk -v s="$road_started" -v n="$(date +%s.%N)" 'BEGIN { printf "%.3f", n - s }'
}

road_log() {
    printf '%6.1f s  %s\n' "$(awk -v s="$road_started" -v n="$(date +%s.%N)" 'BEGIN { print n - s }')" "$*"
}

# A private X server on a display of its own, gone when the test ends.
road_start_display() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 7 -screen 0 "${1:-1024x768x24}" -nolisten tcp 7>"$fifo" >/dev/null 2>&1 &
    road_xvfb_pid=$!
    read -r -t 10 road_display <"$fifo" || true
    rm -f "$fifo"
    [ -n "$road_display" ] || road_fail "Xvfb did not start"
    export DISPLAY=":$road_display"
    trap road_cleanup EXIT
}

road_cleanup() {
    [ -n "$road_pid" ] && kill "$road_pid" 2>/dev/null
    [ -n "$road_xvfb_pid" ] && kill "$road_xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    return 0
}

# The window's size and its 4:3 screen area, as the host computes them.
road_geometry() {
    local g
    g=$(xdotool getwindowgeometry "$road_window" | awk '/Geometry:/ { print $2 }')
    road_ww=${g%x*}
    road_wh=${g#*x}
    if ((road_ww * 3 > road_wh * 4)); then
        road_ah=$road_wh
        road_aw=$((road_wh * 4 / 3))
    else
        road_aw=$road_ww
        road_ah=$((road_ww * 3 / 4))
    fi
    road_ax=$(((road_ww - road_aw) / 2))
    road_ay=$(((road_wh - road_ah) / 2))
}

# The window pixel at the middle of half pixel $1 of $3 across an extent of $2.
road_scale_up() {
    local first last
    first=$((($1 * $2 + $3 - 1) / $3))
    last=$(((($1 + 1) * $2 + $3 - 1) / $3 - 1))
    echo $((last >= first ? (first + last) / 2 : first))
}

road_window_point() {
    road_geometry
    road_px=$((road_ax + $(road_scale_up $((2 * $1)) "$road_aw" 1280)))
    road_py=$((road_ay + $(road_scale_up $((2 * $2)) "$road_ah" 960)))
}

# The picture a shot makes in the window at its present size, and the tolerance it allows.
road_expected() {
    local shot=$1 out=$2 size sw sh fx fy
    road_geometry
    size=$(identify -format '%w %h' "$shot")
    sw=${size% *}
    sh=${size#* }
    fx=$(((road_aw + sw - 1) / sw))
    fy=$(((road_ah + sh - 1) / sh))
    fx=$((fx < 1 ? 1 : fx))
    fy=$((fy < 1 ? 1 : fy))
    local place=(-background black -gravity northwest -extent "${road_ww}x${road_wh}-${road_ax}-${road_ay}")
    if ((sw * fx == road_aw && sh * fy == road_ah)); then
        convert "$shot" -sample "${road_aw}x${road_ah}!" "${place[@]}" "$out"
        road_fuzz=0
    else
        convert "$shot" -sample "$((sw * fx))x$((sh * fy))!" -interpolate bilinear \
            -interpolative-resize "${road_aw}x${road_ah}!" "${place[@]}" "$out"
        road_fuzz=3%
    fi
}

road_capture() {
    import -window "$road_window" "png:$1" 2>/dev/null
}

# How many pixels of the capture lie outside the tolerance.
road_difference() {
    { compare -metric AE -fuzz "$road_fuzz" "$1" "$2" null: 2>&1 || true; } | awk '{ print int($1) }'
}

road_alive() {
    kill -0 "$road_pid" 2>/dev/null
}

road_wait_for_shot() {
    local name=$1 shot="$road_scripted_out/$1.png"
    [ -f "$shot" ] || road_fail "the scripted run made no shot $name"
    local expected="$road_work/expected-$name.png" capture="$road_work/window-$name.png"
    local deadline=$((SECONDS + road_step_timeout)) diff=
    road_expected "$shot" "$expected"
    while :; do
        road_alive || road_fail "the program ended (code $(road_exit_code)) before shot $name"
        if road_capture "$capture"; then
            diff=$(road_difference "$expected" "$capture")
            [ "$diff" = 0 ] && break
        fi
        if ((SECONDS >= deadline)); then
            compare -fuzz "$road_fuzz" "$expected" "$capture" "$road_work/diff-$name.png" 2>/dev/null || true
            road_fail "shot $name: the window never showed it in ${road_step_timeout} s" \
                "(${diff:-no} pixels differ at last; see $road_work/window-$name.png," \
                "expected-$name.png, diff-$name.png)"
        fi
        sleep 0.05
    done
    road_log "shot $name matches (tolerance ${road_fuzz})"
}

road_sound_bytes() {
    if [ -n "$road_sound" ] && [ -f "$road_sound" ]; then stat -c %s "$road_sound"; else echo 0; fi
}

declare -A road_key_names=(
    [Esc]=Escape [Enter]=Return [Space]=space [Tab]=Tab [Backspace]=BackSpace
    [Left]=Left [Right]=Right [Up]=Up [Down]=Down [Home]=Home [End]=End
    [PgUp]=Prior [PgDn]=Next [Ins]=Insert [Del]=Delete [Hash]=numbersign
    [Shift]=Shift_L [Ctrl]=Control_L [Alt]=Alt_L
)

road_keysym() {
    local k=$1
    if [ -n "${road_key_names[$k]:-}" ]; then
        echo "${road_key_names[$k]}"
    elif [[ $k =~ ^F([1-9]|1[0-2])$ || $k =~ ^[A-Za-z0-9]$ ]]; then
        echo "$k"
    else
        road_fail "the window test cannot type key $k"
    fi
}

road_button() {
    case ${1:-left} in
    left) echo 1 ;; middle) echo 2 ;; right) echo 3 ;;
    *) road_fail "no mouse button $1" ;;
    esac
}

road_move() {
    road_window_point "$1" "$2"
    xdotool mousemove --window "$road_window" "$road_px" "$road_py"
}

road_sleep() {
    sleep "$(awk -v ms="$1" 'BEGIN { print ms / 1000 }')"
}

road_step() {
    local -a w
    read -r -a w <<<"$1"
    case ${w[0]} in
    shot) road_wait_for_shot "${w[1]}" ;;
    key)
        # Held for a moment, as a typist does, so that a program watching the keyboard port
        # sees the press before the release.
        xdotool keydown --window "$road_window" "$(road_keysym "${w[1]}")" sleep 0.03 \
            keyup --window "$road_window" "$(road_keysym "${w[1]}")"
        ;;
    keydown) xdotool keydown --window "$road_window" "$(road_keysym "${w[1]}")" ;;
    keyup) xdotool keyup --window "$road_window" "$(road_keysym "${w[1]}")" ;;
    move) road_move "${w[1]}" "${w[2]}" ;;
    press) xdotool mousedown "$(road_button "${w[1]}")" ;;
    release) xdotool mouseup "$(road_button "${w[1]}")" ;;
    click)
        # A human click: the button stays down long enough for a program that polls the mouse.
        road_move "${w[1]}" "${w[2]}"
        xdotool mousedown "$(road_button "${w[3]:-left}")" sleep 0.08 \
            mouseup "$(road_button "${w[3]:-left}")"
        ;;
    close) xdotool windowclose "$road_window" 2>/dev/null || xdotool windowkill "$road_window" ;;
    wait) road_sleep "${w[1]}" ;;
    idle | machine) ;;
    '#>')
        case ${w[1]} in
        sleep) road_sleep "${w[2]}" ;;
        mark)
            road_marks[${w[2]}]=$(road_sound_bytes)
            road_log "mark ${w[2]} at byte ${road_marks[${w[2]}]} of the sound"
            ;;
        resize)
            # At the top left corner, so that all of it stays on the screen for captures.
            xdotool windowmove "$road_window" 0 0 windowsize "$road_window" "${w[2]}" "${w[3]}"
            road_log "window resized to ${w[2]}x${w[3]}"
            ;;
        alt-enter)
            xdotool key --window "$road_window" alt+Return
            road_log "Alt+Enter"
            ;;
        loud | quiet) road_checks+=("${w[1]} ${w[2]} ${w[3]}") ;;
        clock) road_clock[${w[2]}]=$(road_seconds) ;;
        cpu)
            road_clock[${w[2]}]=$(road_seconds)
            road_cpu[${w[2]}]=$(awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' \
                "/proc/$road_pid/stat")
            road_main_cpu[${w[2]}]=$(awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' \
                "/proc/$road_pid/task/$road_pid/stat")
            road_sleeps[${w[2]}]=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' \
                "/proc/$road_pid/status")
            ;;
        memory) road_peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$road_pid/status") ;;
        libraries)
            road_gl_libraries=$(grep -oE '[^/ ]*(libGLX|libGL\.|libEGL|_dri\.so|libgallium|libLLVM)[^/ ]*$' \
                "/proc/$road_pid/maps" | sort -u | tr '\n' ' ' || true)
            road_log "OpenGL libraries loaded: ${road_gl_libraries:-none}"
            ;;
        *) road_fail "unknown window step: $1" ;;
        esac
        ;;
    *) road_fail "unknown step: $1" ;;
    esac
}

road_exit_code() {
    if [ -f "$road_work/window-exit-code" ]; then cat "$road_work/window-exit-code"; else echo "?"; fi
}

# A byte position in the sound file from "mark[+ms]" (48 kHz, 16-bit stereo: 192 bytes a ms).
road_position() {
    local name=${1%%+*} offset=0
    if [[ $1 == *+* ]]; then offset=${1#*+}; fi
    local base
    if [ "$name" = end ]; then
        base=$(road_sound_bytes)
    else
        base=${road_marks[$name]:-}
        [ -n "$base" ] || road_fail "no mark $name"
    fi
    echo $(((base + offset * 192) / 4 * 4))
}

road_check_sound() {
    local check kind from to
    for check in "${road_checks[@]}"; do
        read -r kind from to <<<"$check"
        local a b
        a=$(road_position "$from")
        b=$(road_position "$to")
        ((b > a)) || road_fail "sound check $check: an empty span ($a to $b)"
        local levels
        levels=$("$road_levels" "$road_sound" "$a" "$b") || road_fail "cannot measure $road_sound"
        local windows heard rms peak
        read -r windows heard rms peak _ <<<"$levels"
        road_log "sound $from..$to: $heard of $windows quarter seconds heard, rms $rms, peak $peak"
        case $kind in
        # Music has rests, but most of it sounds.
        loud) ((heard * 4 >= windows * 3)) || road_fail "sound check $check: too little is heard" ;;
        quiet) ((heard == 0)) || road_fail "sound check $check: something is heard" ;;
        esac
    done
}

# Whether the window drew on the renderer it was meant to: road_check_renderer PATH, after a
# road with "#> libraries". The software path loads no OpenGL at all; the accelerated path draws
# through it. Where a GPU device is present, auto may load OpenGL to ask what it is, so only a
# machine without one tells that auto chose software.
road_check_renderer() {
    local path=$1
    if [ "$path" = auto ]; then
        [ -e /dev/dri ] || [ -e /dev/nvidiactl ] && return 0
        path=software
    fi
    case $path in
    software) [ -z "$road_gl_libraries" ] ||
        road_fail "the software renderer loaded OpenGL: $road_gl_libraries" ;;
    accelerated) [ -n "$road_gl_libraries" ] ||
        road_fail "the accelerated renderer loaded no OpenGL" ;;
    *) road_fail "no renderer path $path" ;;
    esac
}

# The scripted half of a road for the reader: road_scripted_reader ISSUE_DIR TOOL ROAD WORK.
# Makes WORK/scripted-run and WORK/window-run, each with the program file and its issue.json, so
# that both runs start without module files; runs the road on the scripted host in the first,
# with its shots in WORK/scripted, and fails unless the reader ended with code 0.
road_scripted_reader() {
    local issue=$1 tool=$2 road=$3 work=$4 folder
    rm -rf "$work"
    mkdir -p "$work/scripted-run" "$work/window-run"
    for folder in "$work/scripted-run" "$work/window-run"; do
        cp "$issue/ZQ#49.EXE" "$issue/issue.json" "$folder/"
    done
    (cd "$work/scripted-run" && "$tool" script "$road" "$work/scripted")
    local code
    code=$(cat "$work/scripted/exit-code")
    [ "$code" = 0 ] || road_fail "the scripted run ended with code $code"
}

# Runs a road in the window: road_run ROAD SCRIPTED_OUT WORK COMMAND...
# Starts COMMAND (in the current folder), follows the road, then waits for the program's end;
# the exit code is in $road_code.
road_run() {
    local road=$1
    road_scripted_out=$2
    road_work=$3
    shift 3
    mkdir -p "$road_work"
    road_started=$(date +%s.%N)
    "$@" >"$road_work/window-stdout.txt" 2>"$road_work/window-stderr.txt" &
    road_pid=$!
    local deadline=$((SECONDS + road_step_timeout))
    road_window=
    while [ -z "$road_window" ]; do
        road_window=$(xdotool search --onlyvisible --pid "$road_pid" 2>/dev/null | head -1 || true)
        # SDL may make the window again for its renderer, right after the first one showed: the
        # one to drive is the one still there a moment later.
        if [ -n "$road_window" ]; then
            sleep 0.2
            [ "$(xdotool search --onlyvisible --pid "$road_pid" 2>/dev/null | head -1 || true)" = \
                "$road_window" ] && break
            road_window=
        fi
        road_alive || road_fail "the program ended before its window opened"
        ((SECONDS < deadline)) || road_fail "no window in ${road_step_timeout} s"
        sleep 0.05
    done
    road_log "window $road_window open"
    local line
    while IFS= read -r -u 3 line || [ -n "$line" ]; do
        line=${line%%$'\r'}
        [[ $line =~ ^[[:space:]]*$ ]] && continue
        if [[ $line =~ ^[[:space:]]*#\> ]]; then
            line=${line#"${line%%#>*}"}
        else
            line=${line%%#*}
            [[ $line =~ ^[[:space:]]*$ ]] && continue
        fi
        road_step "$line"
    done 3<"$road"
    local waited=0
    while road_alive && ((waited < road_step_timeout * 10)); do
        sleep 0.1
        waited=$((waited + 1))
    done
    road_alive && road_fail "the program did not end after the road"
    road_code=0
    wait "$road_pid" || road_code=$?
    echo "$road_code" >"$road_work/window-exit-code"
    road_pid=
    road_log "the program ended with code $road_code"
    [ ${#road_checks[@]} -eq 0 ] || road_check_sound
}
