#!/bin/bash
# Builds the Debian package from the build tree and checks it as apt, lintian and a pupil's desktop meet it:
# it installs with its dependencies, lintian finds no error, and the program unpacked from it opens its
# window, captioned and with its icon, and ends with exit code 0 on a real click on 終了. What the program
# loads there, and under a Wayland compositor (weston), is what the package's Depends and Recommends bring.
# Usage: check_deb.sh CPACK BUILD_DIR PROGRAM (PROGRAM: the build's program, unstripped)
set -euo pipefail
cpack=$1
build=$2
built_program=$3
id=org.velmora.Velmora
title='Velmora　by r.Olmand'   # an ideographic space, U+3000, after Velmora
quit_x=956 quit_y=672          # the centre of 終了, at (912, 656) and 89 × 33 in the client area
green=4278222848               # 0xff008000, opaque (0, 128, 0): the icon's background

work=$(mktemp -d)
xvfb_pid=
weston_pid=
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [[ -n $weston_pid ]]; then kill "$weston_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# loaded NAME OUT: every shared library and plugin that the program mapped in the run NAME, from first to
# last, one path a line. The dynamic linker logs each (LD_DEBUG=files, into ld-NAME.PID, one file for each
# process that the run started: timeout's, the program's, and any that the libraries start by themselves);
# the program's is the one whose libraries are needed by the unpacked binary. One named without a path was
# found as ldconfig's cache says, as the binary and Qt's plugins set no search path of their own.
loaded() {
    local logs
    mapfile -t logs < <(grep -lF "needed by $program [0]" "$work/ld-$1".*)
    [[ ${#logs[@]} -eq 1 ]] || fail "the $1 run left ${#logs[@]} linker logs of the program, not one:" \
        "$(ls "$work/ld-$1".*)"
    PATH=$PATH:/usr/sbin:/sbin ldconfig -p >"$work/ldconfig"  # a user's PATH may lack the sbin folders
    sed -n 's/^ *[0-9]*:\tfile=\([^ ]*\) \[0\];  generating link map$/\1/p' "${logs[0]}" | sort -u | while read -r name; do
        if [[ $name != /* ]]; then
            name=$(awk -v n="$name" '$1 == n && /x86-64/ { print $NF; exit }' "$work/ldconfig")
            [[ -n $name ]] || fail "cannot tell where the $1 run's $name came from"
        fi
        realpath "$name"
    done | sort -u >"$2"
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

# lintian at its most exacting finds nothing that the package does not override, and says why.
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
    --tag-display-limit 0 "$deb" || fail "lintian --pedantic reports tags"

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
# Each override comes after a comment that says why, within its paragraph.
awk '/^#/ { said = 1 } /^$/ { said = 0 } /^[^#]/ && !said { print; bad = 1 } END { exit bad }' \
    "$root/usr/share/lintian/overrides/velmora" >"$work/unexplained" ||
    fail "lintian overrides without a comment: $(cat "$work/unexplained")"

# Built with Debian's hardening flags, and stripped as Debian strips: the program is position-independent,
# its relocations are read-only and resolved at start, it calls the fortified C library and the stack
# protector, and it keeps no compiler notes.
program=$root/usr/bin/velmora
headers=$(readelf --file-header --program-headers --dynamic --section-headers --dyn-syms --wide "$program")
for want in 'Type: *DYN' 'GNU_RELRO' 'FLAGS_1) *Flags: .*NOW' 'FLAGS_1) *Flags: .*PIE' '__stack_chk_fail@' \
    '__[a-z]*_chk@'; do
    grep -Eq "$want" <<<"$headers" || fail "the program is not hardened: its headers lack $want"
done
# Debian's own check agrees, and reads besides the note that marks control-flow protection (CET). Stack clash
# protection it can see only in a function whose frame is large or of variable size, which the program may
# not have: each of its compile units says that it was built with it.
hardening-check "$program" >"$work/hardening.log" 2>&1 || fail "hardening-check: $(cat "$work/hardening.log")"
units=$(readelf --debug-dump=info "$built_program" | grep -F 'DW_AT_producer' | grep -F 'GNU C++' || true)
[[ -n $units ]] || fail "the build's program records no compile units"
for flag in -fstack-clash-protection -fcf-protection; do
    if grep -vqe "$flag" <<<"$units"; then fail "a compile unit of the program was built without $flag"; fi
done
for unwanted in '\.comment' '\.symtab' '\.debug_'; do
    if grep -Eq "] $unwanted" <<<"$headers"; then fail "the program keeps a section $unwanted"; fi
done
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
# -noreset: a server that resets when its last client leaves refuses the clients that come meanwhile.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
# The program starts once a client is served there.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null || fail "Xvfb serves no client on $DISPLAY: $(cat "$work/xvfb.log")"
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The package ships no libraries of its own, so the unpacked binary runs on the system's Qt.
QT_DEBUG_PLUGINS=1 LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld-x11 timeout 120 "$root/usr/bin/velmora" >"$work/app.log" 2>&1 &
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
loaded x11 "$work/loaded-x11"
grep -q '"[^"]*/platforms/libqxcb\.so" loaded library$' "$work/app.log" || fail "Qt did not load its X11 plugin"

# The same program in a Wayland session, as Debian's GNOME starts it: Qt takes its Wayland plugin, from
# the recommended qt6-wayland. The window is shown once the program has attached its first frame.
weston --backend=headless-backend.so --socket=velmora-wayland --idle-time=0 --width=1920 --height=1200 \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/velmora-wayland ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/velmora-wayland ]] || fail "weston did not start: $(cat "$work/weston.log")"
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=velmora-wayland XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client \
    QT_DEBUG_PLUGINS=1 LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld-wayland timeout 120 "$root/usr/bin/velmora" \
    >"$work/wayland.log" 2>&1 &
app_pid=$!
for _ in $(seq 300); do
    grep -q '> wl_surface@[0-9]*\.attach(wl_buffer' "$work/wayland.log" && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q '> wl_surface@[0-9]*\.attach(wl_buffer' "$work/wayland.log" ||
    fail "the program showed no window under weston: $(grep -v '^\[' "$work/wayland.log" | tail -n 20)"
grep -q '"[^"]*/platforms/libqwayland-[a-z]*\.so" loaded library$' "$work/wayland.log" ||
    fail "Qt did not load its Wayland plugin"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
loaded wayland "$work/loaded-wayland"
app_pid=

python3 "$(dirname "$0")/check_loaded.py" "$deb" "$work/loaded-x11" "$work/loaded-wayland"
echo "package $(basename "$deb"): lintian --pedantic clean, hardened, installs, opens '$title' with its icon, quits on 終了," \
    "runs on Wayland"
