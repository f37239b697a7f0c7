#!/usr/bin/env bash
# Fails when program code reaches the host directly instead of through the emulated PC.
set -u
root=$1
dirs=()
for d in frame archive screen menu xms music data; do
    [ -d "$root/$d" ] && dirs+=("$root/$d")
done
[ ${#dirs[@]} -eq 0 ] && exit 0
pattern='#include *<SDL|SDL_|\bfopen\b|\bfreopen\b|std::(i|o)?fstream|#include *<(fstream|cstdio|stdio\.h|thread|chrono|ctime|time\.h)>|\bstd::exit\b|(^|[^_[:alnum:]:.>])exit *\(|\bgetenv\b|std::this_thread|steady_clock|system_clock'
hits=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' "$pattern" "${dirs[@]}" | grep -v 'boundary-ok')
if [ -n "$hits" ]; then
    echo "program code reaches the host directly (use the emulated PC's services):"
    echo "$hits"
    exit 1
fi
echo "program code stays behind the emulated PC"
