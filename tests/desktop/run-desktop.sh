#!/bin/sh
# Drives the desktop window under a virtual X server (xvfb-run).
# usage: run-desktop.sh session QUENNA WORK SCRIPT
#        run-desktop.sh replay QUENNA WORK
#        run-desktop.sh screenshot QUENNA WORK PNG_CHECK
#        run-desktop.sh context-loss QUENNA WORK SCRIPT PNG_CHECK
#        run-desktop.sh no-display QUENNA WORK
#        run-desktop.sh usage QUENNA WORK
set -eu
skipped=77
mode=$1
quenna=$2
work=$3
shift 3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_line() {
    grep -qF -- "$2" "$1" || fail "no line with '$2' in $1"
}

case "$mode" in
session)
    script=$1
    command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit $skipped; }
    rm -rf "$work"
    mkdir -p "$work"
    status=0
    # Under the address sanitizer the leak check is off for the window
    # alone: the GL driver (unloaded by exit time, so its stacks cannot be
    # read) and D-Bus behind SDL keep allocations for the life of the process.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" "$quenna" \
        --data "$work/desktop-data" --seed 1 --trace "$work/desktop.trace" \
        --record "$work/recorded.play" --replay "$script" \
        --screenshot-after 30 "$work/window.png" 2>"$work/stderr" || status=$?
    cat "$work/stderr" >&2
    [ "$status" -eq 0 ] || fail "quenna exited with $status"
    trace=$work/desktop.trace
    # The click reached the consent screen, the lifecycle the game, the back
    # key the main menu, and "yes" ended it.
    expect_line "$trace" "store set UserConsent 1"
    expect_line "$trace" "scene MainScene"
    expect_line "$trace" "app background"
    expect_line "$trace" "music pause"
    expect_line "$trace" "effect pause-all"
    expect_line "$trace" "app foreground"
    expect_line "$trace" "music resume"
    expect_line "$trace" "host showChartBoostInterstital \"quit\""
    expect_line "$trace" "app end"
    [ -s "$work/window.png" ] || fail "no screenshot"
    ;;
replay)
    # The recorded session, replayed headless, gives the desktop's trace.
    [ -s "$work/recorded.play" ] || fail "no recording in $work"
    rm -rf "$work/replay-data"
    "$quenna" --headless --script "$work/recorded.play" --data "$work/replay-data" \
        --trace "$work/replay.trace" || fail "the replay exited with $?"
    diff "$work/desktop.trace" "$work/replay.trace" >&2 || fail "the traces differ"
    ;;
screenshot)
    check=$1
    [ -s "$work/window.png" ] || fail "no screenshot in $work"
    rm -rf "$work/reference-data"
    sed "s|@SCREENSHOT@|$work/reference.png|" "$(dirname "$0")/reference-frame.play" \
        >"$work/reference-frame.play"
    "$quenna" --headless --render --view 480x720 --script "$work/reference-frame.play" \
        --data "$work/reference-data" --trace "$work/reference.trace" ||
        fail "the headless reference exited with $?"
    "$check" "$work/window.png" "$work/reference.png" || fail "the screenshot is not the first screen"
    ;;
context-loss)
    # The same replay twice, the second time with the context destroyed and
    # made again before frame 100: the frame after it must show the same.
    script=$1
    check=$2
    command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit $skipped; }
    rm -rf "$work"
    mkdir -p "$work"
    for run in kept lost; do
        loss=""
        [ "$run" = lost ] && loss="--lose-context-at 100"
        status=0
        # shellcheck disable=SC2086
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" "$quenna" \
            --data "$work/$run-data" --seed 1 --trace "$work/$run.trace" --replay "$script" \
            --screenshot-after 130 "$work/$run.png" $loss 2>"$work/$run.stderr" || status=$?
        cat "$work/$run.stderr" >&2
        [ "$status" -eq 0 ] || fail "quenna ($run) exited with $status"
        [ -s "$work/$run.png" ] || fail "no screenshot ($run)"
    done
    expect_line "$work/lost.trace" "app end"
    diff "$work/kept.trace" "$work/lost.trace" >&2 || fail "losing the context changed the trace"
    "$check" "$work/lost.png" "$work/kept.png" || fail "the frame after the lost context differs"
    ;;
no-display)
    rm -rf "$work"
    mkdir -p "$work"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$quenna" --data "$work/data" \
        2>"$work/stderr" || status=$?
    [ "$status" -eq 2 ] || fail "exit status $status without a display, not 2"
    expect_line "$work/stderr" "no display"
    expect_line "$work/stderr" "quenna --headless"
    ;;
usage)
    rm -rf "$work"
    mkdir -p "$work"
    for arguments in "--bogus" "--window 0x720" "--window big" "--seed 1.5" "--trace" \
        "--screenshot-after 0 x.png"; do
        status=0
        # shellcheck disable=SC2086
        "$quenna" $arguments 2>"$work/stderr" || status=$?
        [ "$status" -eq 2 ] || fail "quenna $arguments: exit status $status, not 2"
        expect_line "$work/stderr" "usage: quenna"
    done
    printf 'wait 1\nexpect scene MainScene\n' >"$work/not-input.play"
    status=0
    "$quenna" --replay "$work/not-input.play" 2>"$work/stderr" || status=$?
    [ "$status" -eq 2 ] || fail "a replay with an expect line: exit status $status, not 2"
    expect_line "$work/stderr" "line 2"
    ;;
*)
    echo "usage: $0 session|replay|screenshot|context-loss|no-display|usage QUENNA WORK ..." >&2
    exit 2
    ;;
esac
