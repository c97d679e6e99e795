#!/bin/bash
# Runs scripts/setup against stand-ins for dpkg-query, locale, id, sudo, apt-get, sed and locale-gen, and
# checks what it does: nothing when nothing is missing, installs as root or through sudo, and without either
# one message that names the missing packages and the commands to run as root, with a failing exit status.
# Usage: check_setup.sh SETUP
set -euo pipefail
setup=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The stand-ins: every command that would look at or change the machine only reports to $work/log.
bin=$work/bin
mkdir "$bin"
for tool in grep cat env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
stand_in() {
    printf '#!%s\n%s\n' "$BASH" "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
stand_in dpkg-query 'for p in $FAKE_MISSING; do [ "$p" = "${!#}" ] && exit 1; done; echo "install ok installed"'
stand_in locale 'echo C; [ "$FAKE_LOCALE" = yes ] && echo de_DE.utf8; exit 0'
stand_in id 'echo "$FAKE_UID"'
for tool in apt-get sed locale-gen; do stand_in "$tool" "echo \"$tool \$*\" >>\"\$FAKE_LOG\""; done
stand_in sudo.real 'echo "sudo $*" >>"$FAKE_LOG"; exec "$@"'

# run NAME UID SUDO MISSING LOCALE [GROUP...]: scripts/setup GROUP... in that situation; sets status, out,
# err and log.
run() {
    rm -f "$bin/sudo" "$work/log"
    touch "$work/log"
    [ "$3" = sudo ] && ln -s sudo.real "$bin/sudo"
    status=0
    env -i PATH="$bin" FAKE_UID="$2" FAKE_MISSING="$4" FAKE_LOCALE="$5" FAKE_LOG="$work/log" \
        "$BASH" "$setup" "${@:6}" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    log=$(cat "$work/log")
}
expect_status() {
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2; stderr: $err"
}
expect_in() {  # NAME WHAT TEXT PART
    grep -qF -- "$4" <<<"$3" || fail "$1: $2 lacks '$4':"$'\n'"$3"
}

name='user without sudo, packages missing'
run "$name" 1000 none 'cmake xvfb' yes
expect_status "$name" 1
expect_in "$name" stderr "$err" 'cmake xvfb'
expect_in "$name" stderr "$err" 'sudo'
expect_in "$name" stderr "$err" 'apt-get update && apt-get install -y --no-install-recommends cmake xvfb'
[ -z "$log" ] || fail "$name: ran $log"
[ -z "$out" ] || fail "$name: printed on stdout: $out"
if grep -q 'locale-gen' <<<"$err"; then fail "$name: asks for the locale, which is there"; fi

name='user without sudo, locale missing'
run "$name" 1000 none '' no
expect_status "$name" 1
expect_in "$name" stderr "$err" "sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen && locale-gen"
if grep -q 'apt-get' <<<"$err"; then fail "$name: asks for packages, which are there: $err"; fi
[ -z "$log" ] || fail "$name: ran $log"

name='user without sudo, nothing missing'
run "$name" 1000 none '' yes
expect_status "$name" 0
[ -z "$out$err$log" ] || fail "$name: printed or ran something: $out $err $log"

name='root, packages and locale missing'
run "$name" 0 none 'cmake xvfb' no
expect_status "$name" 0
expect_in "$name" 'what ran' "$log" 'apt-get install -y -qq --no-install-recommends cmake xvfb'
expect_in "$name" 'what ran' "$log" 'locale-gen'
if grep -q '^sudo' <<<"$log"; then fail "$name: used sudo as root: $log"; fi

name='user with sudo, packages and locale missing'
run "$name" 1000 sudo 'cmake' no
expect_status "$name" 0
expect_in "$name" 'what ran' "$log" 'sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake'
expect_in "$name" 'what ran' "$log" 'sudo locale-gen'

# Each purpose installs its own group and those it rests on, and no more; only the tests need the locale.
# check_group NAME GROUP INSTALLED NOT_INSTALLED: root, with all of INSTALLED and NOT_INSTALLED missing.
check_group() {
    run "$1" 0 none "$3 $4" no "$2"
    expect_status "$1" 0
    expect_in "$1" 'what ran' "$log" "apt-get install -y -qq --no-install-recommends $3"
    if grep -q 'locale-gen' <<<"$log"; then fail "$1: generated the locale, which only the tests need"; fi
    local p
    for p in $4; do
        if grep -qw -- "$p" <<<"$log"; then fail "$1: installed $p: $log"; fi
    done
}
check_group 'the desktop program' run 'cmake qt6-base-dev xvfb' 'emscripten dpkg-dev chromium lintian'
check_group 'the web edition' web 'cmake emscripten' 'dpkg-dev chromium lintian'
check_group 'the package' package 'cmake emscripten dpkg-dev' 'chromium lintian'

name='the tests, named'
run "$name" 0 none 'cmake emscripten dpkg-dev chromium lintian' no test
expect_status "$name" 0
expect_in "$name" 'what ran' "$log" 'apt-get install -y -qq --no-install-recommends cmake emscripten dpkg-dev lintian chromium'
expect_in "$name" 'what ran' "$log" 'locale-gen'

for group in bogus 'run web'; do
    name="scripts/setup $group"
    # shellcheck disable=SC2086 # the words are the arguments
    run "$name" 0 none 'cmake' no $group
    expect_status "$name" 2
    expect_in "$name" stderr "$err" 'usage: bash scripts/setup [run|web|package|test]'
    [ -z "$log" ] || fail "$name: ran $log"
done

[ "$failures" -eq 0 ] || exit 1
echo passed
