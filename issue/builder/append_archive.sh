#!/bin/sh
# Makes a program file: the reader's executable with the archive appended, which must be the
# last thing in the file, as ZQ#49.EXE in the given folder. Written under a temporary name first,
# so a failure leaves no half file.
set -eu
reader=$1 archive=$2 folder=$3
program="$folder/ZQ#49.EXE"
cat "$reader" "$archive" > "$program.tmp"
chmod +x "$program.tmp"
mv "$program.tmp" "$program"
