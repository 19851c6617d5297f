#!/bin/sh
# Runs one play against the game in a fresh writable directory; the trace
# is kept there as trace.txt. With a pixel checker and its checks, these are
# run over the play's screenshots once the play has passed.
# usage: run-play.sh [--seed N] QUENNA PLAY DATA_DIR ASSETS_DIR [PIXEL_CHECK CHECKS]
set -eu
seed=1
if [ "${1:-}" = "--seed" ]; then
    seed=$2
    shift 2
fi
if [ "$#" -ne 4 ] && [ "$#" -ne 6 ]; then
    echo "usage: $0 [--seed N] QUENNA PLAY DATA_DIR ASSETS_DIR [PIXEL_CHECK CHECKS]" >&2
    exit 2
fi
quenna=$1
play=$2
data=$3
assets=$4
rm -rf "$data"
mkdir -p "$data"
if [ "$#" -eq 4 ]; then
    exec "$quenna" --headless --seed "$seed" --script "$play" --data "$data" --assets "$assets" \
        --trace "$data/trace.txt"
fi
"$quenna" --headless --seed "$seed" --script "$play" --data "$data" --assets "$assets" \
    --trace "$data/trace.txt"
exec "$5" "$data" "$6"
