#!/bin/sh
# The pinned-archive rule the Android build uses for SDL2, SDL2_mixer, libpng
# and pugixml, on a small archive made here: the pinned hash unpacks it, any
# other hash stops the build, and so does a hash never recorded.
# usage: run-pinned-archive.sh CMAKE SOURCE_DIR WORK
set -eu
cmake=$1
source=$2
work=$3
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
rm -rf "$work"
mkdir -p "$work/content"
printf 'pinned' >"$work/content/marker.txt"
(cd "$work" && "$cmake" -E tar czf sample-1.0.tar.gz content)
hash=$("$cmake" -E sha256sum "$work/sample-1.0.tar.gz" | cut -d' ' -f1)
other=$(printf '%s' "$hash" | tr '0-9a-f' '1-9a-f0')

configure() {
    build=$1
    shift
    "$cmake" -G Ninja -S "$source/tests/android/pinned" -B "$work/$build" -DQUENNA_SOURCE_DIR="$source" \
        -DQUENNA_SAMPLE_URL=file:///nonexistent/sample-1.0.tar.gz "$@" >"$work/$build.log" 2>&1
}

configure good -DQUENNA_SAMPLE_SHA256="$hash" -DQUENNA_SAMPLE_ARCHIVE="$work/sample-1.0.tar.gz" ||
    { cat "$work/good.log" >&2; fail "the pinned archive did not unpack"; }
grep -q "unpacked: pinned" "$work/good.log" || fail "the archive's contents are not there"

if configure tampered -DQUENNA_SAMPLE_SHA256="$other" \
    -DQUENNA_SAMPLE_ARCHIVE="$work/sample-1.0.tar.gz"; then
    fail "an archive with another hash was taken"
fi
grep -q "does not match expected" "$work/tampered.log" ||
    { cat "$work/tampered.log" >&2; fail "no hash mismatch reported"; }

if configure unrecorded -DQUENNA_SAMPLE_SHA256= -DQUENNA_SAMPLE_ARCHIVE="$work/sample-1.0.tar.gz"; then
    fail "a pin without a hash was taken"
fi
grep -q "RecordAndroidPins.cmake" "$work/unrecorded.log" || fail "no advice for the missing hash"
echo "pinned archives: checked"
