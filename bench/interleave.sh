#!/usr/bin/env bash
# Runs benchmarks of two builds side by side: interleaved, each build with large
# pages as the machine has them and with them off for its process (the state of
# a machine without transparent huge pages). The load average is printed before
# every run and at the end, then the median of each benchmark, build and page
# setting. Each run is a process of its own.
#   interleave.sh --old DIR --new DIR [--reps N] [--display :N] [--under MS] PROGRAM BENCHMARK...
# --old, --new  the bench folders of the two builds (each a build/bench); for the
#               previous build, e.g.:
#                 git worktree add /tmp/prev <revision>
#                 (cd /tmp/prev && source scripts/common.sh && build_tree /tmp/prev/build "${BUILD_OPTIONS[@]}")
#               and then --old /tmp/prev/build/bench
# --reps        runs of each of the four ways (default 5)
# --display     for bench_on_screen: start Xvfb (1366x768) with openbox on :N once
#               for all the runs; without it each run gets its own server from
#               xvfb-run -a
# --under       also count the runs under MS milliseconds
# PROGRAM       the benchmark program's name, e.g. bench_on_screen or bench_library
# BENCHMARK     benchmark names as the program lists them (--benchmark_list_tests),
#               e.g. BM_ProgramWindowFromF3 or BM_LoadStore/10000
# Large pages are switched off for a run by the nothp launcher
# (prctl(PR_SET_THP_DISABLE), inherited by the benchmark): $NOTHP, else
# /tmp/nothp, else one compiled for the run from the shared tools' nothp.c.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() {
    sed -n '/^#   interleave/p' "$0" | sed 's/^# *//' >&2
    exit 2
}

old="" new="" reps=5 display="" under=""
while [ $# -gt 0 ]; do
    case "$1" in
        --old) old="$2"; shift 2 ;;
        --new) new="$2"; shift 2 ;;
        --reps) reps="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        --under) under="$2"; shift 2 ;;
        -h|--help) usage ;;
        *) break ;;
    esac
done
[ -n "$old" ] && [ -n "$new" ] && [ $# -ge 2 ] || usage
program="$1"
shift
benchmarks=("$@")
for b in "$old" "$new"; do
    [ -x "$b/$program" ] || { echo "$b/$program is not built" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/interleave.XXXXXX")"
source "$here/screen_runs.sh"
nothp_in "$work" || { rm -rf "$work"; exit 2; }
trap 'stop_screen; rm -rf "$work"' EXIT
on_screen=0
[ "$program" = "bench_on_screen" ] && on_screen=1
if [ $on_screen = 1 ] && [ -n "$display" ]; then
    start_screen "$display" 1366x768 || exit 2
fi

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "large pages on this machine: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo none)"
echo "old: $old"
echo "new: $new"

# One run: the benchmark's real time in milliseconds on the standard output
# (nothing when it failed; what it printed goes to $work/last.log).
run_once() {
    local bin="$1" pages="$2" benchmark="$3"
    local command=("$bin/$program" "--benchmark_filter=^${benchmark}(/|\$)"
                   "--benchmark_out=$work/out.csv" --benchmark_out_format=csv)
    [ "$pages" = "off" ] && command=("$nothp" "${command[@]}")
    rm -f "$work/out.csv"
    # Qt's own user settings (the file dialogs' history) start as new for each run.
    rm -rf "$work/qt-config"
    export XDG_CONFIG_HOME="$work/qt-config"
    if [ $on_screen = 0 ]; then
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "${command[@]}" >"$work/last.log" 2>&1
    elif [ -n "$display" ]; then
        DISPLAY="$display" QT_QPA_PLATFORM=xcb "${command[@]}" >"$work/last.log" 2>&1
    else
        "$here/../tests/app/screen/run_on_screen.sh" "${command[@]}" >"$work/last.log" 2>&1
    fi
    # name,iterations,real_time,cpu_time,time_unit,...,counters: the first row
    # measured, with its system time and page faults where the benchmark counts them.
    [ -f "$work/out.csv" ] && awk -F, '
        /^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); if (h == "sys_ms") sc = i; if (h == "page_faults") fc = i } }
        /^"/ && !done {
            t = $3; u = $5
            if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
            printf "%.2f\t%s\t%s\n", t, (sc ? $sc : "-"), (fc ? $fc : "-"); done = 1
        }' "$work/out.csv"
}

results="$work/results.tsv"
: >"$results"
for ((rep = 1; rep <= reps; ++rep)); do
    for benchmark in "${benchmarks[@]}"; do
        for i in $(interleaved_order "$rep"); do
            take_way "$i"
            before="$(load)"
            IFS=$'\t' read -r ms sys faults < <(run_once "$bin" "$pages" "$benchmark")
            if [ -z "${ms:-}" ]; then
                echo "run $rep $benchmark $build pages $pages: FAILED (load $before)"
                tail -5 "$work/last.log" | sed 's/^/    /'
                continue
            fi
            printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$benchmark" "$build" "$pages" "$ms" "$sys" "$faults" >>"$results"
            printf 'run %d  %-28s %-3s pages %-7s %9s ms  system %7s ms  page faults %6s   load %s\n' \
                   "$rep" "$benchmark" "$build" "$pages" "$ms" "$sys" "$faults" "$before"
        done
    done
done

echo
echo "load average at the end: $(load)"
printf '%-28s %-3s %-13s %5s %9s %9s %9s   %-22s %-22s%s\n' benchmark build pages runs median min max \
       "system ms: median (min-max)" "page faults: median (min-max)" "${under:+   under $under}"
for benchmark in "${benchmarks[@]}"; do
    for way in "${WAYS[@]}"; do
        read -r build pages <<<"$way"
        awk -F'\t' -v b="$benchmark" -v bu="$build" -v p="$pages" -v under="$under" "$stats"'
            function spread(a, n) { if (!n) return "-"; sort(a, n); return sprintf("%.1f (%.1f-%.1f)", median(a, n), a[0], a[n - 1]) }
            $1 == b && $2 == bu && $3 == p {
                v[n++] = $4 + 0
                if ($5 != "-" && $5 != "") sy[ns++] = $5 + 0
                if ($6 != "-" && $6 != "") f[nf++] = $6 + 0
            }
            END {
                if (n == 0) { printf "%-28s %-3s %-13s %5d\n", b, bu, (p == "off" ? "off" : "as machine"), 0; exit }
                sort(v, n)
                med = median(v, n)
                below = 0
                if (under != "") for (i = 0; i < n; ++i) if (v[i] < under + 0) ++below
                printf "%-28s %-3s %-13s %5d %9.2f %9.2f %9.2f   %-27s %-29s", b, bu, (p == "off" ? "off" : "as machine"), n, med, v[0], v[n - 1],
                       spread(sy, ns), spread(f, nf)
                if (under != "") printf "   %d of %d", below, n
                printf "\n"
            }' "$results"
    done
done
