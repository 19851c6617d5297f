#!/bin/sh
# Runs the bunnymark against SFML in a virtual X server, with both sides on
# Mesa's software rasteriser (llvmpipe), and prints the frame times and the
# ratios. Usage:
#   bench/sfml/run-under-xvfb.sh [path/to/sfml_bench] [benchmark flags...]
# Without a path, the program is looked for in build/benchsfml, then
# build/default. Flags default to ten repetitions of each case, interleaved
# at random so a change in the machine's load falls on every side alike; the
# medians are compared.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
program=""
case "${1:-}" in
    "" | -*) ;;
    *) program=$1; shift ;;
esac
if [ -z "$program" ]; then
    for candidate in "$root/build/benchsfml/bench/sfml/sfml_bench" \
                     "$root/build/default/bench/sfml/sfml_bench"; do
        if [ -x "$candidate" ]; then
            program=$candidate
            break
        fi
    done
fi
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "run-under-xvfb.sh: no sfml_bench program found; build it first, e.g." >&2
    echo "  cmake -S . -B build/benchsfml -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENNA_BUILD_TESTS=OFF" >&2
    echo "  cmake --build build/benchsfml --target sfml_bench" >&2
    exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run-under-xvfb.sh: xvfb-run is not installed (Debian: xvfb)" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    set -- --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
        --benchmark_display_aggregates_only=true
fi

exec xvfb-run -a -s "-screen 0 1024x1024x24" \
    env LIBGL_ALWAYS_SOFTWARE=1 "$program" "$@"
