#!/bin/bash
# Builds the program once more from the same source in a folder of its own, later than the build tree was
# built, packs both, and checks that the two packages are the same bytes. Where they differ it names the
# members and files that do (diffoscope, where it is installed, shows how).
# Usage: check_reproducible.sh CMAKE CPACK BUILD_DIR
set -euo pipefail
cmake=$1
cpack=$2
build=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The second build as the first was configured, without its tests, which the package does not hold.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
source=$(cached CMAKE_HOME_DIRECTORY)
"$cmake" -S "$source" -B "$work/build" -G "$(cached CMAKE_GENERATOR)" -DVELMORA_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" -DVELMORA_WERROR="$(cached VELMORA_WERROR)" \
    >"$work/configure.log" 2>&1 || fail "configure: $(cat "$work/configure.log")"
"$cmake" --build "$work/build" --target velmora >"$work/build.log" 2>&1 ||
    fail "the second build: $(cat "$work/build.log")"

for tree in first second; do
    dir=$build
    [[ $tree == second ]] && dir=$work/build
    "$cpack" --config "$dir/CPackConfig.cmake" -G DEB -B "$work/$tree" >"$work/$tree.log" 2>&1 ||
        fail "cpack of the $tree build: $(cat "$work/$tree.log")"
done
first=$(echo "$work"/first/*.deb)
second=$(echo "$work"/second/*.deb)
[[ -f $first && -f $second ]] || fail "cpack made no single package: $first; $second"

if ! cmp -s "$first" "$second"; then
    for tree in first second; do
        mkdir "$work/$tree/unpacked"
        dpkg-deb --raw-extract "$work/$tree"/*.deb "$work/$tree/unpacked"
        ar tv "$work/$tree"/*.deb >"$work/$tree/members"
    done
    echo "the archives' members:" >&2
    diff "$work/first/members" "$work/second/members" >&2 || true
    echo "the files:" >&2
    diff -r "$work/first/unpacked" "$work/second/unpacked" >&2 || true
    if command -v diffoscope >/dev/null; then diffoscope "$first" "$second" >&2 || true; fi
    fail "two builds of the same source make different packages"
fi
echo "two builds in two folders, at two times, packed into the same $(basename "$first"), byte for byte"
