#!/bin/sh
# Installs a build into a temporary DESTDIR with make install, then builds the
# Debian package and unpacks it into a temporary root; in both trees runs the
# installed programs and checks that mrdb finds its help files. Then make
# uninstall must remove what make install put in place, although the package
# build came after it.
# Usage: install_test.sh BUILD_DIR    (exit 77: a needed tool is missing)
set -eu

build=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kit_install.XXXXXX")
server="kit-install-$$"
cleanup() {
    tmux -L "$server" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$server"  # kill-server leaves the socket
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() { echo "install test: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null 2>&1 || { echo "install test: $1 is missing, skipped"; exit 77; }; }
need cmake
need make

# check ROOT PREFIX: the tree under ROOT/PREFIX holds everything, and it works.
check() {
    root=$1 prefix=$2 where=$3
    tree=$root$prefix
    for f in bin/mras bin/mrdb; do
        [ -x "$tree/$f" ] || fail "$where: $prefix/$f is missing"
    done
    for f in share/kr580kit/mrdb.hlp share/kr580kit/mras.hlp share/man/man1/mras.1 share/man/man1/mrdb.1 \
             share/doc/kr580kit/examples/demo.asm; do
        [ -s "$tree/$f" ] || fail "$where: $prefix/$f is missing"
    done
    # The help files are found relative to the program, not beside it.
    [ ! -e "$tree/bin/mrdb.hlp" ] || fail "$where: help file beside the program"

    run=$work/run-$where
    mkdir "$run"
    cp "$tree/share/doc/kr580kit/examples/demo.asm" "$run/"
    (cd "$run" && "$tree/bin/mras" demo.asm >out.txt) || fail "$where: mras failed: $(cat "$run/out.txt")"
    grep -q "ошибок не найдено" "$run/out.txt" || fail "$where: mras said: $(cat "$run/out.txt")"
    [ -s "$run/demo.lst" ] && [ -s "$run/demo.dbg" ] || fail "$where: mras wrote no listing or debug file"
    "$tree/bin/mras" --version | grep -q "1.00b" || fail "$where: mras --version"
    "$tree/bin/mrdb" --version | grep -q "1.00b" || fail "$where: mrdb --version"
    "$tree/bin/mrdb" --help | grep -q "mrdb  file.dbg" || fail "$where: mrdb --help"

    # F1 in the installed mrdb shows the help text, not the error box.
    if command -v tmux >/dev/null 2>&1; then
        tmux -L "$server" -f /dev/null new-session -d -s h -x 80 -y 25 -e LANG=C.UTF-8 \
            "cd '$run' && TERM=tmux-256color '$tree/bin/mrdb' demo.dbg; exec sleep 60" \; set -s escape-time 10
        shown=""
        for _ in $(seq 100); do
            shown=$(tmux -L "$server" capture-pane -p -t h)
            case $shown in *"F10 - menu."*) break ;; esac
            sleep 0.05
        done
        tmux -L "$server" send-keys -t h F1
        for _ in $(seq 100); do
            shown=$(tmux -L "$server" capture-pane -p -t h)
            case $shown in *"ОТЛАДЧИК-СИМУЛЯТОР mrdb"*|*"Произошла ошибка"*) break ;; esac
            sleep 0.05
        done
        tmux -L "$server" kill-session -t h 2>/dev/null || true
        case $shown in *"ОТЛАДЧИК-СИМУЛЯТОР mrdb"*) ;; *) fail "$where: F1 did not show the help text:
$shown" ;; esac
    fi
    echo "install test: $where: $prefix ok"
}

# 1. make install into a DESTDIR.
make -s -C "$source" install BUILD="$build" DESTDIR="$work/destdir" PREFIX=/opt/kit >"$work/install.log" 2>&1 ||
    fail "make install failed: $(tail -n 5 "$work/install.log")"
check "$work/destdir" /opt/kit destdir

# 2. The Debian package, unpacked into a root of its own.
need cpack
need dpkg-deb
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -f "$deb" Package | grep -qx kr580kit || fail "package name: $(dpkg-deb -f "$deb" Package)"
dpkg-deb -x "$deb" "$work/debroot"
check "$work/debroot" /usr package

# 3. make uninstall after the package build: every installed file goes, and
# the program's own folders with them.
make -s -C "$source" uninstall BUILD="$build" >"$work/uninstall.log" 2>&1 ||
    fail "make uninstall failed: $(tail -n 5 "$work/uninstall.log")"
left=$(cd "$work/destdir" && find . -type f | head -n 5)
[ -z "$left" ] || fail "make uninstall left: $left"
for d in share/kr580kit share/doc/kr580kit; do
    [ ! -e "$work/destdir/opt/kit/$d" ] || fail "make uninstall left the folder /opt/kit/$d"
done
grep -q "removed '$work/destdir/opt/kit/bin/mrdb'" "$work/uninstall.log" || fail "make uninstall said: $(cat "$work/uninstall.log")"
make -s -C "$source" uninstall BUILD="$build" | grep -q "nothing installed" || fail "a second make uninstall found something"
echo "install test: make uninstall after the package ok"
