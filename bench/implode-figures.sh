#!/usr/bin/env bash
# zq49 implode as a whole process at every level, on inputs of each kind that dcl_sample_files makes:
#
#     bench/implode-figures.sh [BUILD_DIR] [MEGABYTES] [LEVELS]
#
# For each kind (text-like, PCX-like, module-like; MEGABYTES × 10^6 bytes each, default 18) and level
# (default 1 to 9) it prints the wall time, MB/s of input, the stream's size and its share of the
# input, and the peak resident memory (GNU time's maximum RSS), and checks that zq49 explode gives
# the input back. Run it with 180 megabytes and a few levels to see that memory does not grow.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
megabytes=${2:-18}
bytes=$((megabytes * 1000000))
levels=${3:-1 2 3 4 5 6 7 8 9}
tool="$build/zq49"
[ -x "$tool" ] && [ -x "$build/dcl_sample_files" ] || { echo "no $tool or dcl_sample_files: build first" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

work=$(mktemp -d /tmp/zq49-implode-figures.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/dcl_sample_files" "$work" "$megabytes"
printf '%-7s %5s %8s %8s %11s %7s %8s\n' kind level wall MB/s size share peak
for kind in text pcx module; do
    for level in $levels; do
        /usr/bin/time -o "$work/time" -f '%e %M' "$tool" implode "-$level" "$work/$kind.bin" "$work/out.imp"
        read -r wall peak_kb <"$work/time"
        size=$(stat -c %s "$work/out.imp")
        "$tool" explode "$work/out.imp" - | cmp -s - "$work/$kind.bin" || { echo "$kind level $level: no round trip" >&2; exit 1; }
        awk -v k="$kind" -v l="$level" -v w="$wall" -v b="$bytes" -v s="$size" -v p="$peak_kb" \
            'BEGIN { printf "%-7s %5s %7.2fs %8.1f %11d %6.2f%% %5.1f MB\n", k, l, w, b / 1e6 / (w > 0 ? w : 0.01), s, 100 * s / b, p / 1024 }'
    done
done
