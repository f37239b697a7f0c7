#!/bin/sh
# Makes a program file: the reader's executable with the archive appended, which must be the
# last thing in the file. Written under a temporary name first, so a failure leaves no half file.
set -eu
reader=$1 archive=$2 program=$3
cat "$reader" "$archive" > "$program.tmp"
chmod +x "$program.tmp"
mv "$program.tmp" "$program"
