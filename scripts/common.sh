# Shared by scripts/run and scripts/test: install what is missing, configure once, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$ROOT"   # lets work trees in other folders share the cache
export CCACHE_NOHASHDIR=1        # and so do build folders at other paths
export CCACHE_SLOPPINESS=pch_defines,time_macros  # lets ccache keep files built on a precompiled header
PACKAGES=(build-essential cmake ninja-build pkg-config ccache
          qt6-base-dev qt6-svg-dev librtmidi-dev libasound2-dev libjack-dev libsdl2-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libxcb1-dev  # tells the X window manager which window owns each owned window
          # bench/screen_span: keys and clicks sent as a user's (XTEST) and every change on the
          # screen seen (DAMAGE), to time the editor program itself as a user meets it
          libxcb-damage0-dev libxcb-xtest0-dev
          lld       # links the test programs several times faster than the default linker
          jackd1)   # the real-port test's JACK server (jackd2 conflicts with libjack-dev here)
# How many compile and test jobs run at once: every core unless VELMORAY_JOBS says otherwise.
JOBS="${VELMORAY_JOBS:-$(nproc)}"
# The normal tree of scripts/run and scripts/test: line tables and function names (-g1) give
# every frame of a backtrace its file and line, and compile faster than full debug information.
# It is a unity build: each library and test program compiles its source files sixteen at a
# time as one, so the Qt and standard headers are read far less often (on two cores the whole
# tree builds in about a third of the time). The sanitized tree compiles each file alone, so a
# file that leans on another's includes still fails there.
BUILD_DIR="$ROOT/build"
BUILD_OPTIONS=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON
               -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
# The sanitized tree of scripts/test --sanitize and scripts/fuzz: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzz targets. Line tables alone keep every frame's file and
# line in the sanitizers' stacks, and compile much faster than full debug information.
SANITIZE_DIR="$ROOT/build-sanitize"
SANITIZE_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
                  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
                  -DVELMORAY_SANITIZE=address,undefined -DVELMORAY_BUILD_FUZZ=ON -DVELMORAY_BUILD_BENCH=OFF)
# The ThreadSanitizer tree of scripts/test --thread: clang, only what the tests on real JACK
# ports need: the test programs, and every program they start as a process of its own (the
# editor, the stand-in instrument, the patchbay), each built with it too.
THREAD_DIR="$ROOT/build-thread"
THREAD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
                "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
                -DVELMORAY_SANITIZE=thread -DVELMORAY_BUILD_BENCH=OFF)
THREAD_TARGETS=(test_midi_jack_clients test_transfer_jack_road test_transfer_real_ports
                test_app_editor_real_ports velmoray stand_in_instrument jack_patchbay)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

# configure_tree DIR [cmake options...]: configure DIR once. The options also reach
# a tree configured before (e.g. -Werror turned on).
configure_tree() {
    local dir="$1"; shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
    elif [ $# -gt 0 ]; then
        cmake "$dir" "$@" >/dev/null
    fi
}

# build_tree DIR [cmake options...]: configure DIR once, then build it.
build_tree() {
    configure_tree "$@"
    cmake --build "$1" --parallel "$JOBS"
}

# JACK2 and PipeWire's JACK for the real-port tests beside the system's JACK1:
# Debian's jackd2 and libjack-jackd2-0 conflict with jackd1 and libjack-dev, and
# PipeWire's JACK needs no installing either, so they are only unpacked into
# DIR/jack2 and DIR/pipewire (once). use_jack2 DIR and use_pipewire DIR make what
# runs from then on use them: the programs that link libjack (the tests, the
# editor, the stand-in instrument, the patchbay) load its libjack through
# LD_LIBRARY_PATH, its server finds its drivers and modules, and the tests'
# servers are of that kind (VELMORAY_TEST_JACK2 or VELMORAY_TEST_PIPEWIRE names
# its folder).
JACK2_PACKAGES=(jackd2 libjack-jackd2-0)
PIPEWIRE_PACKAGES=(pipewire pipewire-bin pipewire-jack libpipewire-0.3-0 libpipewire-0.3-common
                   libpipewire-0.3-modules libspa-0.2-modules libwebrtc-audio-processing1
                   liblilv-0-0 libserd-0-0 libsord-0-0 libsratom-0-0)
# unpack_debs FOLDER PROGRAM PACKAGES...: the packages unpacked into FOLDER/root
# unless PROGRAM (below the root) is there already.
unpack_debs() {
    local dir="$1" program="$2"
    shift 2
    [ -x "$dir/root/$program" ] && return 0
    rm -rf "$dir"
    mkdir -p "$dir/debs"
    # (apt-get download needs the package lists: read once more where they are missing or old.)
    if ! (cd "$dir/debs" && apt-get download -qq "$@" 2>/dev/null); then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        (cd "$dir/debs" && apt-get download -qq "$@")
    fi
    for deb in "$dir"/debs/*.deb; do dpkg -x "$deb" "$dir/root" || return 1; done
    [ -x "$dir/root/$program" ]
}
# unpacked NAME DIR PROGRAM PACKAGES...: the packages unpacked into DIR/NAME;
# UNPACKED_ROOT and UNPACKED_LIB name its root and its library folder.
unpacked() {
    local name="$1" dir="$2/$1" program="$3"
    shift 3
    unpack_debs "$dir" "$program" "$@" || { echo "$name could not be unpacked into $dir" >&2; return 1; }
    UNPACKED_ROOT="$(cd "$dir" && pwd)/root"
    UNPACKED_LIB="$UNPACKED_ROOT/usr/lib/$(gcc -print-multiarch)"
}
use_jack2() {
    unpacked jack2 "$1" usr/bin/jackd "${JACK2_PACKAGES[@]}" || return 1
    export LD_LIBRARY_PATH="$UNPACKED_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    export JACK_DRIVER_DIR="$UNPACKED_LIB/jack" VELMORAY_TEST_JACK2="$UNPACKED_ROOT"
    JACKD="$UNPACKED_ROOT/usr/bin/jackd"
}
use_pipewire() {
    unpacked pipewire "$1" usr/bin/pipewire "${PIPEWIRE_PACKAGES[@]}" || return 1
    export LD_LIBRARY_PATH="$UNPACKED_LIB/pipewire-0.3/jack:$UNPACKED_LIB${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    export PIPEWIRE_MODULE_DIR="$UNPACKED_LIB/pipewire-0.3" SPA_PLUGIN_DIR="$UNPACKED_LIB/spa-0.2"
    export PIPEWIRE_CONFIG_DIR="$UNPACKED_ROOT/usr/share/pipewire" VELMORAY_TEST_PIPEWIRE="$UNPACKED_ROOT"
    JACKD="$UNPACKED_ROOT/usr/bin/pipewire"
}

# start_test_jack_server LOG: a JACK server with the dummy driver for the real-port
# test (JACK1's, or JACK2's or PipeWire's after use_jack2 or use_pipewire),
# stopped when the calling script exits. A JACK server waits for a slow client
# instead of dropping its cycle (-t, and on JACK1 -Z: a loaded machine stalls
# processes); JACK1's gives each MIDI port room for 128 KB a period (-M). What it
# says goes to LOG (see show_test_jack_server_log). Without a server program the
# test starts nothing and says why it skips.
JACKD=jackd
TEST_JACK_LOG=/dev/null
TEST_JACK_PID=
TEST_PIPEWIRE_DIR=
start_test_jack_server() {
    command -v "$JACKD" >/dev/null 2>&1 || return 0
    stop_test_jack_server
    local name="velmoray-test-$$" options=(--no-realtime -t 10000)
    TEST_JACK_LOG="$1"
    if [ -n "${VELMORAY_TEST_PIPEWIRE:-}" ]; then
        # PipeWire's server (its dummy driver, no sound card) with a folder of its own for its socket.
        name="velmoray-test-pw-$$"
        TEST_PIPEWIRE_DIR="${TMPDIR:-/tmp}/velmoray-pw-$name"
        export PIPEWIRE_RUNTIME_DIR="$TEST_PIPEWIRE_DIR"
        mkdir -p "$PIPEWIRE_RUNTIME_DIR"
        chmod 700 "$PIPEWIRE_RUNTIME_DIR"
        "$JACKD" >"$TEST_JACK_LOG" 2>&1 &
    else
        if [ -n "${VELMORAY_TEST_JACK2:-}" ]; then name="velmoray-test2-$$"; else options+=(-Z -M 16384); fi
        # jackd keeps its clients' metadata under the server named in JACK_DEFAULT_SERVER, whatever -n says.
        JACK_DEFAULT_SERVER="$name" "$JACKD" "${options[@]}" -n "$name" \
            -d dummy -r 48000 -p 1024 >"$TEST_JACK_LOG" 2>&1 &
    fi
    TEST_JACK_PID=$!
    trap stop_test_jack_server EXIT
    sleep 1
    if kill -0 "$TEST_JACK_PID" 2>/dev/null; then
        export VELMORAY_TEST_JACK_SERVER="$name"
        echo "JACK server for the real-port test: $name"
    else
        unset VELMORAY_TEST_JACK_SERVER
        echo "JACK server for the real-port test did not start; the test tries once more on its own"
    fi
}
stop_test_jack_server() {
    [ -n "$TEST_JACK_PID" ] || return 0
    kill "$TEST_JACK_PID" 2>/dev/null || true
    wait "$TEST_JACK_PID" 2>/dev/null || true
    TEST_JACK_PID=
    if [ -n "$TEST_PIPEWIRE_DIR" ]; then rm -rf "$TEST_PIPEWIRE_DIR"; fi
    TEST_PIPEWIRE_DIR=
}

# show_test_jack_server_log: after a real-port test failed, what the suite's
# server said (a client it dropped, a timeout), then a failing status.
show_test_jack_server_log() {
    echo "--- the test JACK server's last words ($TEST_JACK_LOG):"
    tail -n 40 "$TEST_JACK_LOG" 2>/dev/null || true
    return 1
}
