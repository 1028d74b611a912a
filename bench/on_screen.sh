#!/usr/bin/env bash
# Runs the on-screen benchmarks (bench_on_screen) on an X server, each
# benchmark in a process of its own, and prints the load average beside them.
#   on_screen.sh [--bin DIR] [--display :N] [--repeat N] [--grabs DIR] [--callgrind DIR] [BENCHMARK...]
#   on_screen.sh compare DIR1 DIR2
# --bin        the build's bench folder (default: build/bench beside this folder)
# --display    start Xvfb (1366x768) with openbox on display :N for the runs;
#              without it each run gets its own server from xvfb-run -a
# --repeat     runs of each benchmark (the figures vary with the machine's load)
# --grabs      save each benchmark's window as DIR/<window>.png
# --callgrind  run under callgrind, counting the instructions of the measured
#              span only; the counts go to DIR/<benchmark>.out and are printed
# compare      the pictures of two --grabs folders, pixel by pixel (ImageMagick)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "compare" ]; then
    [ $# -eq 3 ] || { echo "usage: $0 compare DIR1 DIR2" >&2; exit 2; }
    status=0
    for a in "$2"/*.png; do
        name="$(basename "$a")"
        b="$3/$name"
        if [ ! -f "$b" ]; then echo "$name: missing in $3"; status=1; continue; fi
        differing="$(compare -metric AE "$a" "$b" null: 2>&1)"
        if [ "$differing" = "0" ]; then echo "$name: identical"; else echo "$name: $differing pixels differ"; status=1; fi
    done
    exit $status
fi

bin="$here/../build/bench"
display=""
repeat=1
grabs=""
callgrind=""
benchmarks=()
while [ $# -gt 0 ]; do
    case "$1" in
        --bin) bin="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        --repeat) repeat="$2"; shift 2 ;;
        --grabs) grabs="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
        --callgrind) callgrind="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
        *) benchmarks+=("$1"); shift ;;
    esac
done
defaults=(BM_StartUp BM_ProgramWindowFromF3 BM_PcgManagerFirstOpen)
# The PCG Manager's Ctrl+O of a 4 MB file written by another process, in a fresh editor.
defaults+=(BM_PcgManagerCtrlO)
# The first EDIT after F3.
defaults+=(BM_ProgramEditFromF3)
# The first load of a 100,000-program library through the Program library window.
defaults+=(BM_ProgramLibraryLoad)
[ ${#benchmarks[@]} -gt 0 ] || benchmarks=("${defaults[@]}")
program="$bin/bench_on_screen"
[ -x "$program" ] || { echo "$program is not built" >&2; exit 2; }

source "$here/screen_runs.sh"
# Each run starts with Qt's own user settings (the file dialogs' history) as new,
# in a folder of its own: the runs do not depend on one another nor on the home.
qt_config="$(mktemp -d "${TMPDIR:-/tmp}/on_screen_qt.XXXXXX")"
finish() {
    stop_screen
    rm -rf "$qt_config"
}
trap finish EXIT
if [ -n "$display" ]; then
    start_screen "$display" 1366x768 || exit 2
fi

run() {
    local benchmark="$1"
    local command=("$program" "--benchmark_filter=^${benchmark}/" --benchmark_counters_tabular=true)
    local quiet=""
    if [ -n "$callgrind" ]; then
        quiet=8000
        command=(valgrind --tool=callgrind --toggle-collect='*MeasuredSpan*' --dump-instr=no
                 "--callgrind-out-file=$callgrind/$benchmark.out" "${command[@]}")
    fi
    rm -rf "$qt_config"/*
    export XDG_CONFIG_HOME="$qt_config"
    if [ -n "$display" ]; then
        DISPLAY="$display" QT_QPA_PLATFORM=xcb VELMORAY_GRABS="$grabs" VELMORAY_QUIET_MS="$quiet" "${command[@]}"
    else
        VELMORAY_GRABS="$grabs" VELMORAY_QUIET_MS="$quiet" "$here/../tests/app/screen/run_on_screen.sh" "${command[@]}"
    fi
    if [ -n "$callgrind" ]; then
        echo "$benchmark: $(grep -E '^(summary|totals):' "$callgrind/$benchmark.out" | tail -1 | awk '{print $2}') instructions in the measured span"
    fi
}

for benchmark in "${benchmarks[@]}"; do
    for ((n = 1; n <= repeat; ++n)); do
        echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
        run "$benchmark" 2>&1 | grep -E "^(BM_|Benchmark|-----|.*instructions|.*ERROR)"
    done
done
