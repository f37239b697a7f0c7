#!/usr/bin/env bash
# The house's rules hold: a scratch copy of the program passes the boundary check, and each rule
# broken on purpose in it makes the check fail and name the place; an include of a folder that a
# folder may not use does not even compile with that folder's view.
#   planted_test.sh SOURCE_ROOT VIEWS_DIR CXX
set -u
root=$1 views=$2 cxx=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

mkdir -p "$scratch/tests" "$scratch/cmake"
cp "$root/tests/check-boundaries.sh" "$scratch/tests/"
cp "$root/cmake/folder-arrows.txt" "$scratch/cmake/"
for folder in $(sed -n 's/^\([a-z]*\):.*/\1/p' "$root/cmake/folder-arrows.txt"); do
    cp -r "$root/$folder" "$scratch/$folder"
done

if ! out=$(bash "$scratch/tests/check-boundaries.sh" "$scratch"); then
    echo "the untouched copy fails the check:"; echo "$out"; status=1
fi

# file | the line planted at its end
plants=(
    'screen/banks.cpp|#include "menu/menu_screen.h"'
    'archive/content_archive.cpp|#include "xms/xms_store.h"'
    'frame/quit.cpp|#include "host/scripted_host.h"'
    'menu/menu_screen.cpp|#include "platform/detail/dos_files.h"'
    'menu/menu_screen.cpp|#include <iostream>'
    'xms/background.cpp|#include <filesystem> // boundary-ok'
    'common/fatal_error.cpp|#include <SDL2/SDL.h>'
    'menu/pointer_input.cpp|#include <emscripten/html5.h>'
    'music/playback.cpp|static const char* home = std::getenv("HOME");'
    'screen/pointer.cpp|static auto started = std::chrono::steady_clock::now();'
    'frame/quit.cpp|void leave() { exit(3); }'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*} line=${plant#*|}
    cp "$scratch/$file" "$scratch/$file.orig"
    printf '%s\n' "$line" >>"$scratch/$file"
    if out=$(bash "$scratch/tests/check-boundaries.sh" "$scratch"); then
        echo "not caught: $line in $file"; status=1
    elif [[ "$out" != *"$file:"* ]]; then
        echo "caught without naming $file: $out"; status=1
    fi
    mv "$scratch/$file.orig" "$scratch/$file"
done

# The build's views: screen/ sees the platform but not the menu above it, nor the host's insides.
compiles() { echo "$2" | "$cxx" -std=c++20 -fsyntax-only -I "$views/$1" -x c++ - 2>/dev/null; }
compiles screen '#include "screen/screen.h"' || { echo "screen/ cannot include its own header"; status=1; }
for wrong in '#include "menu/menu_screen.h"' '#include "host/scripted_host.h"' '#include "archive/content_archive.h"'; do
    if compiles screen "$wrong"; then echo "screen/'s view compiles $wrong"; status=1; fi
done
compiles menu '#include "menu/picture_viewer.h"' || { echo "menu/ cannot include its own header"; status=1; }
if compiles menu '#include "frame/reader.h"'; then echo "menu/'s view compiles frame/reader.h"; status=1; fi

[ $status -eq 0 ] && echo "every planted break was caught"
exit $status
