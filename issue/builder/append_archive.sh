#!/bin/sh
# Makes a program file: the reader's executable with the archive appended, which must be the
# last thing in the file, as ZQ#49.EXE in the given folder. Written to a new temporary file of a
# fresh name first (mktemp creates it exclusive), then renamed over the old one, so a failure
# leaves no half file and a link named ZQ#49.EXE is replaced, not written through.
set -eu
reader=$1 archive=$2 folder=$3
program="$folder/ZQ#49.EXE"
temporary=$(mktemp "$folder/.ZQ#49.EXE.XXXXXX")
trap 'rm -f "$temporary"' EXIT
cat "$reader" "$archive" > "$temporary"
chmod 755 "$temporary"
mv -f -T "$temporary" "$program"
trap - EXIT
