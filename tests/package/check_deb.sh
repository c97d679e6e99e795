#!/bin/bash
# Builds the Debian package from the build tree and checks it as apt, lintian and a pupil's desktop meet it:
# it installs with its dependencies, lintian finds no error, and the program unpacked from it opens its
# window, captioned and with its icon, and ends with exit code 0 on a real click on 終了.
# Usage: check_deb.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
id=org.velmora.Velmora
title='Velmora　by r.Olmand'   # an ideographic space, U+3000, after Velmora
quit_x=956 quit_y=672          # the centre of 終了, at (912, 656) and 89 × 33 in the client area
green=4278222848               # 0xff008000, opaque (0, 128, 0): the icon's background

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}
field() { dpkg-deb --field "$deb" "$1"; }
version=$(field Version)
# The install instructions name the file as Debian does.
[[ $(basename "$deb") == "$(field Package)_${version}_$(field Architecture).deb" ]] ||
    fail "package file name $(basename "$deb")"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

depends=$(field Depends)
for needed in libqt6widgets6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# The captions' face is in the binary.
if grep -Eq "(^|, )fonts-" <<<"$depends"; then fail "Depends names a font package: $depends"; fi
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt cannot install the package: $(cat "$work/apt.log")"

root=$work/root
dpkg-deb --extract "$deb" "$root"
changelog_version=$(zcat "$root/usr/share/doc/velmora/changelog.Debian.gz" | sed -n '1s/^velmora (\([^)]*\)).*/\1/p')
[[ $changelog_version == "$version" ]] ||
    fail "the package is $version but changelog.Debian's last entry is ${changelog_version:-missing}"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/usr/share/metainfo/$id.metainfo.xml" | head -n 1)
[[ $release == "${version%-*}" ]] ||
    fail "the program is ${version%-*} but the metainfo's newest release is ${release:-missing}"
# The embedded face's licence goes with it.
zgrep -q '^IPA Font License Agreement v1.0$' "$root/usr/share/doc/velmora/IPA_Font_License.txt.gz" ||
    fail "the package lacks the IPA Font License of the embedded face"
# The web edition goes with it, whole: each file that its service worker caches is there.
web="$root/usr/share/velmora/web"
[[ -f $web/index.html && -f $web/sw.js ]] || fail "the package lacks the web edition"
for f in $(sed -n 's/^const FILES = \[\(.*\)\];$/\1/p' "$web/sw.js" | tr -d '"' | tr ',' ' '); do
    [[ -f $web/$f ]] || fail "the web edition in the package lacks $f"
done
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The package ships no libraries of its own, so the unpacked binary runs on the system's Qt.
timeout 120 "$root/usr/bin/velmora" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for_app() {
    app_code=0
    wait "$app_pid" || app_code=$?
    app_pid=
}

if ! wid=$(timeout 60 xdotool search --sync --onlyvisible --classname '^velmora$'); then
    if ! kill -0 "$app_pid" 2>/dev/null; then
        wait_for_app
        fail "the program ended with code $app_code before its window was shown: $(cat "$work/app.log")"
    fi
    fail "no window of the program was shown"
fi
wid=${wid%%$'\n'*}

got_title=$(xprop -id "$wid" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
[[ $got_title == "$title" ]] || fail "the window's title is '$got_title', expected '$title'"
icon=$(xprop -id "$wid" -notype 32c _NET_WM_ICON)
[[ $icon == "_NET_WM_ICON = "* ]] || fail "the window has no icon: $icon"
grep -q ", $green," <<<"$icon" || fail "the window's icon has no pixel of the icon's green"
# The desktop ties the running window to its menu entry, and so to the entry's name and icon, by this class.
got_class=$(xprop -id "$wid" -notype WM_CLASS | sed -n 's/^WM_CLASS = "[^"]*", "\(.*\)"$/\1/p')
[[ $got_class == "$wm_class" ]] || fail "WM_CLASS is '$got_class' but the menu entry's StartupWMClass is '$wm_class'"

geometry=$(xwininfo -id "$wid" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')
xdotool mousemove --window "$wid" "$quit_x" "$quit_y" click 1
wait_for_app
[[ $app_code == 0 ]] || fail "after a click on 終了 the program's exit code is $app_code (124: it did not end);" \
    "window:$geometry; output: $(cat "$work/app.log")"
echo "package $(basename "$deb"): lintian clean of errors, installs, opens '$title' with its icon, quits on 終了"
