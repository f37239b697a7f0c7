#!/usr/bin/env bash
# Fails when program code breaks the house's rules: an include of a folder that
# cmake/folder-arrows.txt does not let its folder use, an include of the platform's insides, or a
# header or call of the real machine that the emulated PC stands in for.
set -u
root=$1
arrows="$root/cmake/folder-arrows.txt"

# Program code that may reach the machine only through the emulated PC.
program_folders=(app frame menu music xms screen archive common data)
forbidden_headers='<SDL[^>]*>|<emscripten[^>]*>|<iostream>|<fstream>|<filesystem>|<cstdio>|<stdio\.h>|<thread>|<chrono>|<ctime>|<time\.h>|<cstdlib>|<stdlib\.h>'
forbidden_calls='\bfopen\b|\bfreopen\b|\bfprintf\b|\bprintf\b|\bputs\b|std::(i|o)?fstream|std::(cout|cerr|clog)\b|(^|[^_[:alnum:]:.>])(std::)?(exit|_Exit|quick_exit|abort|getenv|system)[[:space:]]*\(|std::this_thread|steady_clock|system_clock|high_resolution_clock'
# The exceptions, each by file and what it uses: main prints why a window could not open, before
# there is an emulated PC to print through; the font generator is a build-time tool.
exceptions=(
    "app/main.cpp:<cstdio>"
    "app/main.cpp:fprintf"
    "data/font/generate_fonts.cpp:<filesystem>"
    "data/font/generate_fonts.cpp:<fstream>"
    "data/font/generate_fonts.cpp:<iostream>"
    "data/font/generate_fonts.cpp:std::ofstream"
    "data/font/generate_fonts.cpp:std::cerr"
)

failures=()
fail() { failures+=("$1"); }

excepted() {
    local file=$1 text=$2 e
    for e in "${exceptions[@]}"; do
        [[ "$file" == "${e%%:*}" && "$text" == *"${e#*:}"* ]] && return 0
    done
    return 1
}

allowed_of() {
    sed -n "s/^$1:\(.*\)$/\1/p" "$arrows"
}

# Includes of other folders: only those the table allows.
while IFS= read -r line; do
    folder=${line%%:*}
    allowed=" $folder $(allowed_of "$folder") "
    [ -d "$root/$folder" ] || continue
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        number=${rest%%:*}
        target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${rest#*:}")
        [[ "$target" == */* ]] || continue
        top=${target%%/*}
        [ -d "$root/$top" ] || continue
        if [[ "$allowed" != *" $top "* && "$allowed" != *" $target "* ]]; then
            fail "${file#$root/}:$number: $folder/ may not include $target"
        elif [[ "$folder" != platform && "$target" == platform/detail/* ]]; then
            fail "${file#$root/}:$number: $target is inside the platform; include its service header"
        fi
    done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$folder")
done < <(grep -E '^[a-z]+:' "$arrows")

# The real machine's headers and calls.
for folder in "${program_folders[@]}"; do
    [ -d "$root/$folder" ] || continue
    while IFS= read -r hit; do
        file=${hit%%:*}
        file=${file#$root/}
        text=${hit#*:*:}
        code=${text%%//*} # what a comment says is no call
        grep -qE "#[[:space:]]*include[[:space:]]*($forbidden_headers)|$forbidden_calls" <<<"$code" || continue
        excepted "$file" "$code" && continue
        fail "${hit#$root/}"
    done < <(grep -rnE --include='*.cpp' --include='*.h' \
        "#[[:space:]]*include[[:space:]]*($forbidden_headers)|$forbidden_calls" "$root/$folder")
done

if [ ${#failures[@]} -gt 0 ]; then
    echo "program code breaks the house's rules (docs/architecture.md):"
    printf '  %s\n' "${failures[@]}"
    exit 1
fi
echo "program code keeps to its floors and stays behind the emulated PC"
