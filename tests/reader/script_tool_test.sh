#!/usr/bin/env bash
# zq49 script in a folder that holds a program file: the outputs in OUTDIR, the reader's own files
# in the current folder.
set -euo pipefail
zq49=$1 program=$2 work=$3
rm -rf "$work" && mkdir -p "$work/run"
cp "$program/ZQ#49.EXE" "$program/issue.json" "$work/run/"
cat > "$work/main.zqs" <<'SCRIPT'
idle
key n
idle
key 1
idle
wait 50
shot title
click 320 240
idle
click 285 440
idle
click 40 152
idle
click 285 440
idle
click 457 440
wait 3000
SCRIPT
cd "$work/run"
"$zq49" script ../main.zqs ../out
for f in title.png console.txt audio.wav exit-code; do
    [ -s "../out/$f" ] || { echo "missing $f"; exit 1; }
done
[ "$(cat ../out/exit-code)" = 0 ] || { echo "exit code $(cat ../out/exit-code)"; exit 1; }
grep -q "AKARSZ ZENÉT" ../out/console.txt || { echo "console.txt lacks the question"; exit 1; }
[ -s ZQ49TEXT.002 ] || { echo "the saved text is not in the current folder"; exit 1; }
# A script that ends while the program still waits (in the card menu): no number to mistake.
printf 'idle\nkey n\nidle\n' > ../short.zqs
"$zq49" script ../short.zqs ../out-short
[ "$(cat ../out-short/exit-code)" = running ] || { echo "exit code $(cat ../out-short/exit-code)"; exit 1; }
# A bad script is the tool's error, with the line.
echo "bogus step" > ../bad.zqs
if "$zq49" script ../bad.zqs ../out-bad 2> ../bad.err; then echo "bad script accepted"; exit 1; fi
grep -q "line 1" ../bad.err || { cat ../bad.err; exit 1; }
echo ok
