#!/bin/sh
# Runs one play against the game in a fresh writable directory; the trace
# is kept there as trace.txt.
# usage: run-play.sh QUENNA PLAY DATA_DIR ASSETS_DIR
set -eu
if [ "$#" -ne 4 ]; then
    echo "usage: $0 QUENNA PLAY DATA_DIR ASSETS_DIR" >&2
    exit 2
fi
quenna=$1
play=$2
data=$3
assets=$4
rm -rf "$data"
mkdir -p "$data"
exec "$quenna" --headless --script "$play" --data "$data" --assets "$assets" \
    --trace "$data/trace.txt"
