#!/bin/sh
# Installs the Debian packages the kit needs to build, test and benchmark.
#   install-deps.sh          install what is missing (as root), or print the command
#   install-deps.sh --check  exit 0 when everything is present, 1 otherwise
#   install-deps.sh --web [--check]  the same for the browser build alone
#                            (make web, web-test, web-bench): Emscripten,
#                            Chromium for the page's tests, Node and npm
set -u
# g++ builds what users get (the Makefile chooses it); clang builds the fuzzers.
PACKAGES="g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev nlohmann-json3-dev libtomlplusplus-dev tmux python3 clang libclang-rt-14-dev"
if [ "${1:-}" = "--web" ]; then
    shift
    PACKAGES="emscripten chromium nodejs python3 cmake make nlohmann-json3-dev libtomlplusplus-dev libgtest-dev"
    # Debian's nodejs comes without npm; a Node of another source brings its own.
    command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
fi

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -z "$missing" ]; then
    exit 0
fi
if [ "${1:-}" = "--check" ]; then
    echo "missing packages:$missing"
    exit 1
fi
if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q $missing || { apt-get update -q && apt-get install -y -q $missing; }
else
    echo "The kit needs these Debian packages:$missing"
    echo "Install them with:"
    echo "    sudo apt-get install$missing"
    exit 1
fi
