#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then starts the game or runs every test.
#   tools/setup.sh run     install what is missing, build, start the game
#   tools/setup.sh test    install what is missing, build, run every test
# MALVOR_BUILD_DIR (default: build), MALVOR_SANITIZE=1 (ASan + UBSan), MALVOR_COMPILER=clang,
# MALVOR_BENCH=1 (the benchmarks too) and MALVOR_FUZZ=1 (the libFuzzer targets, clang only)
# adjust the build. ccache and a faster linker are used when the machine has them.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MALVOR_BUILD_DIR:-$root/build}
case "$build" in /*) ;; *) build=$root/$build ;; esac

# What the game needs to build, look and speak as designed.
# qt6-l10n-tools: lrelease, which compiles our catalogue of Qt's texts. fonts-dejavu-core: the
# proportional sans-serif the windows are laid out with, Qt's default face; a new machine may have
# none, and then the whole interface is drawn in a monospaced face and its labels are cut.
packages=(g++ cmake make ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    qt6-translations-l10n qt6-l10n-tools qt6-qpa-plugins libqt6svg6 libxcb1-dev fonts-dejavu-core
    fonts-comic-neue fonts-liberation2)
later=()
if [ "$mode" = test ]; then
    # The suite: GoogleTest, benchmarks, Qt's platform interface to queue input as the window
    # system does, Xvfb and the desktop database tools its checks are configured with.
    packages+=(googletest libgtest-dev libbenchmark-dev qt6-base-private-dev xvfb xauth
        desktop-file-utils shared-mime-info lld)
    # Needed only once the tests run, so they are installed while the game compiles: clang for
    # the fuzz targets, the independent readers the workbook and printing tests open files
    # with, the tools that make and check the Debian package, its manual pages and its listing
    # in the software centres, the accessibility bus with the reader that plays the board as a
    # screen reader, the screen reader Orca with the speech it talks through, and the X tools
    # that read the game's window as a desktop does.
    later=(clang libclang-rt-14-dev python3 python3-xlrd python3-olefile gnumeric
        dpkg-dev file groff-base poppler-utils lintian appstream dbus-daemon at-spi2-core
        python3-pyatspi xdotool x11-utils orca speech-dispatcher speech-dispatcher-espeak-ng fusefat
        dosfstools)
    if [ "${MALVOR_COMPILER:-}" = clang ]; then
        packages+=(clang libclang-rt-14-dev)
    fi
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
updated=0
install_missing() { # packages...
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ "$updated" = 0 ]; then
        $sudo apt-get update
        updated=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
install_missing "${packages[@]}"
later_pid=""
if [ ${#later[@]} -gt 0 ]; then
    later_log=$(mktemp)
    install_missing "${later[@]}" >"$later_log" 2>&1 &
    later_pid=$!
    # Never leave apt running behind a failed build.
    trap '[ -z "$later_pid" ] || wait "$later_pid" || true; rm -f "$later_log"' EXIT
fi
jobs=$(nproc 2>/dev/null || echo 2)
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# A folder configured before keeps the generator it was made with.
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    options+=(-G Ninja)
fi
if [ "${MALVOR_COMPILER:-}" = clang ]; then
    options+=(-DCMAKE_CXX_COMPILER=clang++)
fi
if [ "${MALVOR_SANITIZE:-0}" = 1 ]; then
    options+=(-DMALVOR_SANITIZE=ON)
fi
if [ "${MALVOR_FUZZ:-0}" = 1 ]; then
    options+=(-DMALVOR_FUZZ=ON)
fi
if [ "$mode" = test ]; then
    # Our own runs keep every warning an error. Benchmarks are built where they are asked for
    # (CI builds them in its clang stage).
    options+=(-DMALVOR_TESTS=ON -DMALVOR_WERROR=ON -DMALVOR_BENCH="${MALVOR_BENCH:-OFF}")
else
    options+=(-DMALVOR_TESTS=OFF -DMALVOR_BENCH=OFF)
fi
cmake -S "$root" -B "$build" "${options[@]}"
cmake --build "$build" -j "$jobs"

case "$mode" in
run)
    exec "$build/app/malvor-sudoku" "${@:2}"
    ;;
test)
    if [ -n "$later_pid" ]; then
        later_rc=0
        wait "$later_pid" || later_rc=$?
        later_pid=""
        cat "$later_log"
        if [ "$later_rc" != 0 ]; then
            echo "setup: the test tools could not be installed" >&2
            exit 1
        fi
    fi
    export QT_QPA_PLATFORM=offscreen
    # The readers were installed above: a missing one fails its checks.
    export MALVOR_REQUIRE_READERS=1
    if [ "${MALVOR_SANITIZE:-0}" = 1 ]; then
        export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    fi
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
    ;;
*)
    echo "usage: tools/setup.sh run|test" >&2
    exit 2
    ;;
esac
