#!/bin/bash
# Installs the build tree into a scratch root and checks what a desktop finds there: a valid menu entry that
# starts an installed program, software-centre data that names that entry, and the icons the entry names.
# Usage: check_install_tree.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
id=org.velmora.Velmora

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr

desktop=$usr/share/applications/$id.desktop
[[ -f $desktop ]] || fail "no menu entry $id.desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
if grep -i 'warning' <<<"$report"; then fail "desktop-file-validate warns"; fi

# Validates the metainfo as 'appstreamcli validate --no-net' does, and also that the desktop entry it
# launches is installed beside it; warnings fail too, pedantic remarks do not.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

key() { sed -n "s/^$1=//p" "$desktop"; }
exec_name=$(key Exec)
exec_name=${exec_name%% *}
[[ -x $usr/bin/$exec_name ]] || fail "Exec=$exec_name is not an installed program"

icon=$(key Icon)
[[ $icon == "$id" ]] || fail "Icon=$icon, expected $id"
svg=$usr/share/icons/hicolor/scalable/apps/$icon.svg
[[ -f $svg ]] || fail "no scalable icon"
for size in 48 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [[ -f $png ]] || fail "no ${size}x${size} icon"
    got=$(identify -format '%wx%h' "$png")
    [[ $got == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $got"

    # The PNGs are committed renders of the SVG: one left behind by a change of the SVG differs from a
    # fresh render far more than anti-aliasing does.
    rsvg-convert --width "$size" --height "$size" "$svg" --output "$root/fresh.png"
    # compare exits 1 when the images differ at all; the measure decides.
    measure=$(compare -metric RMSE "$png" "$root/fresh.png" null: 2>&1) || true
    rmse=$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<<"$measure")
    [[ -n $rmse ]] || fail "cannot compare the ${size}x${size} icon with the SVG: $measure"
    awk -v d="$rmse" 'BEGIN { exit !(d < 0.02) }' ||
        fail "the ${size}x${size} icon is not a render of the SVG (RMSE $rmse): run packaging/render-icons.sh"
done
echo "install tree: menu entry, metainfo and icons of $id are consistent"
