#!/usr/bin/env bash
# The user's path through the editor program itself, timed by what the screen
# shows, for two builds side by side: on Xvfb with openbox at each screen size,
# in a returning user's data folder (named banks, Combination mode, the MIDI
# setup seen), F3 is pressed and EDIT clicked 0.1 s and 1 s after F3's last
# change on the screen (screen_span: keys and clicks through XTEST, changes
# through DAMAGE, a span ends after a second of quiet), beside the window
# thread's time on a CPU. The runs are interleaved: each build with large pages
# as the machine has them and with them off for its process (nothp). The load
# average is printed before every run and at the end, then the table.
#   user_path.sh --old DIR --new DIR [--reps N] [--display :N] [--sizes "WxH ..."] [--grabs DIR] [--first-second [--delays "S ..."] [--keys "f3 menu"] [--pages-off]]
# --old, --new  the two build folders (each a build/, with src/app/velmoray); the
#               timer and the folder maker are the new build's (bench/). For the
#               previous build, e.g.:
#                 git worktree add prev <revision>
#                 (cd prev && source scripts/common.sh && build_tree "$PWD/build" "${BUILD_OPTIONS[@]}")
# --reps        runs of each way (default 5)
# --display     the X display to start Xvfb on (default :99)
# --sizes       the screen sizes (default "1280x1024 1920x1080")
# --grabs       first a run of each build at each size whose whole screen is saved
#               after F3 and after EDIT as DIR/<size>-<build>-f3.png and -edit.png,
#               and the two builds' pictures compared pixel by pixel
# --first-second  instead: F3, and Alt+F for the File menu, pressed 0.1, 0.3, 0.6,
#               1 and 2 s after the main window's first paint, while the editor may
#               still be at work of its own; each timed to its first and last change
#               on the screen, beside the window thread's run time from the key to the
#               last change. Large pages as the machine has them (--pages-off: off
#               for the editor's process); the two builds run in turn, the first of
#               each round changing sides. --delays and --keys take fewer of them,
#               for more runs of the ones in doubt.
# EDIT's place on the screen is asked of the new build (--test-control's
# "place"); the old build shows it at the same place when its F3 picture is the
# same (--grabs). A run whose EDIT changed less than a tenth of the screen did
# not reach the edit view: it is told, and left out of the table.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() {
    sed -n '/^#   user_path/p' "$0" | sed 's/^# *//' >&2
    exit 2
}

old="" new="" reps=5 display=":99" sizes="1280x1024 1920x1080" grabs="" first_second=0
delays="0.1 0.3 0.6 1 2" keys="f3 menu" first_pages=machine
while [ $# -gt 0 ]; do
    case "$1" in
        --old) old="$(cd "$2" && pwd)"; shift 2 ;;
        --new) new="$(cd "$2" && pwd)"; shift 2 ;;
        --reps) reps="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        --sizes) sizes="$2"; shift 2 ;;
        --grabs) grabs="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
        --first-second) first_second=1; shift ;;
        --delays) delays="$2"; shift 2 ;;
        --keys) keys="$2"; shift 2 ;;
        --pages-off) first_pages=off; shift ;;
        *) usage ;;
    esac
done
[ -n "$old" ] && [ -n "$new" ] || usage
for b in "$old" "$new"; do
    [ -x "$b/src/app/velmoray" ] || { echo "$b/src/app/velmoray is not built" >&2; exit 2; }
done
timer="$new/bench/screen_span"
maker="$new/bench/make_user_folder"
for t in "$timer" "$maker"; do
    [ -x "$t" ] || { echo "$t is not built" >&2; exit 2; }
done
for p in Xvfb openbox; do
    command -v "$p" >/dev/null || { echo "$p is not installed" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/user_path.XXXXXX")"
source "$here/screen_runs.sh"
nothp_in "$work" || { rm -rf "$work"; exit 2; }
trap 'stop_screen; rm -rf "$work"' EXIT

"$maker" "$work/folder" || { echo "the data folder could not be written" >&2; exit 2; }
# No JACK server of another program's is found: the editor runs as on a machine without one.
export JACK_DEFAULT_SERVER="user-path-none-$$"
export JACK_NO_START_SERVER=1
export QT_QPA_PLATFORM=xcb
export DISPLAY="$display"

# A fresh copy of the user's folder and of Qt's own settings for each run.
fresh() {
    rm -rf "$work/run"
    mkdir -p "$work/run/qt"
    cp -a "$work/folder" "$work/run/home"
    export VELMORAY_HOME="$work/run/home" XDG_CONFIG_HOME="$work/run/qt"
}

# Where EDIT of the Program bank window is on the screen: "X,Y", its middle.
locate_edit() {
    fresh
    local line place=""
    coproc EDITOR { exec "$new/src/app/velmoray" --test-control 2>/dev/null; }
    local out="${EDITOR[0]}" in="${EDITOR[1]}" pid="$EDITOR_PID"
    while read -r -t 30 line <&"$out"; do [ "$line" = "ready" ] && break; done
    echo "show BANKS_Prg" >&"$in"
    sleep 1
    echo "place BANKS_Prg SEdit" >&"$in"
    while read -r -t 10 line <&"$out"; do
        case "$line" in "place BANKS_Prg SEdit "*) place="${line#place BANKS_Prg SEdit }"; break ;; esac
    done
    echo quit >&"$in"
    wait "$pid" 2>/dev/null
    read -r x y w h <<<"$place"
    [ -n "${h:-}" ] && echo "$((x + w / 2)),$((y + h / 2))"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
value() { sed -n "s/.* $1 \([-0-9.]*\).*/\1/p" <<<" $2"; }
# timed WHAT TIMER-ARGS...: one run of the timer in a fresh folder; sets `before` (the load)
# and `line` (what the timer printed). False, and says so with WHAT, when the run failed.
timed() {
    local what="$1"
    shift
    before="$(load)"
    fresh
    line="$("$timer" "$@" 2>"$work/timer.err")"
    [ -n "$line" ] && return 0
    echo "$what: FAILED (load $before)"
    sed 's/^/    /' "$work/timer.err"
    return 1
}

echo "large pages on this machine: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo none)"
echo "cores: $(nproc); old: $old; new: $new"
results="$work/results.tsv"
: >"$results"

# The first second: a key pressed while the editor may still be at its own work.
if [ $first_second = 1 ]; then
    for size in $sizes; do
        start_screen "$display" "$size" || exit 2
        for ((rep = 1; rep <= reps; ++rep)); do
            for after in $delays; do
                for key in $keys; do
                    order="old new"
                    ((rep % 2 == 0)) && order="new old"
                    for build in $order; do
                        bin="$old"
                        [ $build = new ] && bin="$new"
                        command=("$bin/src/app/velmoray")
                        [ $first_pages = off ] && command=("$nothp" "${command[@]}")
                        timed "$size run $rep $build $key at $after s" \
                              --key "$key" --after-first-paint "$after" -- "${command[@]}" || continue
                        first="$(value key_first_ms "$line")" last="$(value key_last_ms "$line")"
                        run="$(value key_run_ms "$line")" at="$(value after_first_paint_ms "$line")"
                        printf '%-9s run %d  %-3s pages %-7s %-4s pressed %6s ms after the first paint: first change %6s ms, last %6s ms (%6s run)   load %s\n' \
                               "$size" "$rep" "$build" "$first_pages" "$key" "$at" "$first" "$last" "$run" "$before"
                        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$size" "$key" "$after" "$build" "$first" "$last" "$run" >>"$results"
                    done
                done
            done
        done
        stop_screen
    done
    echo
    echo "load average at the end: $(load)"
    echo "large pages for the editor: $([ $first_pages = off ] && echo off || echo as the machine has them)"
    echo "screen    key  after (s) build runs   first change: median (min-max)   last change: median (min-max)   window thread's run time: median (min-max)"
    for size in $sizes; do
        for key in $keys; do
            for after in $delays; do
                for build in old new; do
                    awk -F'\t' -v sz="$size" -v k="$key" -v af="$after" -v b="$build" "$stats"'
                        function show(a, n) { sort(a, n); return sprintf("%7.1f (%.1f-%.1f)", median(a, n), a[0], a[n - 1]) }
                        $1 == sz && $2 == k && $3 == af && $4 == b { f[n + 0] = $5 + 0; l[n + 0] = $6 + 0; r[n + 0] = $7 + 0; n = n + 1 }
                        END {
                            printf "%-9s %-4s %9s %-5s %4d", sz, k, af, b, n + 0
                            if (n == 0) { printf "\n"; exit }
                            printf "   %-30s %-31s %s\n", show(f, n), show(l, n), show(r, n)
                        }' "$results"
                done
            done
        done
    done
    exit 0
fi

for size in $sizes; do
    start_screen "$display" "$size" || exit 2
    click="$(locate_edit)"
    if [ -z "$click" ]; then
        echo "$size: the new build did not tell where EDIT is" >&2
        stop_screen
        continue
    fi
    echo "$size: EDIT at $click"
    if [ -n "$grabs" ]; then
        for build in old new; do
            bin="$old"
            [ $build = new ] && bin="$new"
            fresh
            "$timer" --click "$click" --grabs "$grabs/$size-$build" -- "$bin/src/app/velmoray" >/dev/null 2>"$work/timer.err" ||
                echo "$size $build: the grab run failed"
        done
        for what in f3 edit; do
            differing="$(compare -metric AE "$grabs/$size-old-$what.png" "$grabs/$size-new-$what.png" null: 2>&1)"
            echo "$size $what: $([ "$differing" = "0" ] && echo identical || echo "$differing pixels differ")" \
                 "($grabs/$size-old-$what.png, $grabs/$size-new-$what.png)"
        done
    fi
    IFS=x read -r width height <<<"$size"
    for ((rep = 1; rep <= reps; ++rep)); do
        for after in 0.1 1; do
            for i in $(interleaved_order "$rep"); do
                take_way "$i"
                command=("$bin/src/app/velmoray")
                [ "$pages" = "off" ] && command=("$nothp" "${command[@]}")
                timed "$size run $rep $build pages $pages, EDIT after $after s" \
                      --click "$click" --edit-after "$after" -- "${command[@]}" || continue
                f3="$(value f3_ms "$line")" f3run="$(value f3_run_ms "$line")"
                edit="$(value edit_ms "$line")" editrun="$(value edit_run_ms "$line")"
                area="$(value edit_area "$line")"
                reached=1
                awk -v a="$area" -v s="$((width * height))" 'BEGIN { exit !(a < s / 10) }' && reached=0
                printf '%-9s run %d  %-3s pages %-7s F3 %7s ms (%6s run)  EDIT after %3s s %7s ms (%6s run)%s   load %s\n' \
                       "$size" "$rep" "$build" "$pages" "$f3" "$f3run" "$after" "$edit" "$editrun" \
                       "$([ $reached = 0 ] && echo '  EDIT NOT REACHED')" "$before"
                [ "$after" = 1 ] && printf '%s\tF3\t%s\t%s\t%s\t%s\n' "$size" "$build" "$pages" "$f3" "$f3run" >>"$results"
                [ $reached = 1 ] &&
                    printf '%s\tEDIT after %s s\t%s\t%s\t%s\t%s\n' "$size" "$after" "$build" "$pages" "$edit" "$editrun" >>"$results"
            done
        done
    done
    stop_screen
done

echo
echo "load average at the end: $(load)"
echo "screen    span               build pages       runs   median      min      max   window thread's run time: median (min-max)"
for size in $sizes; do
    for span in "F3" "EDIT after 0.1 s" "EDIT after 1 s"; do
        for way in "${WAYS[@]}"; do
            read -r build pages <<<"$way"
            awk -F'\t' -v sz="$size" -v sp="$span" -v b="$build" -v p="$pages" "$stats"'
                $1 == sz && $2 == sp && $3 == b && $4 == p { v[n + 0] = $5 + 0; r[n + 0] = $6 + 0; n = n + 1 }
                END {
                    printf "%-9s %-18s %-5s %-11s %4d", sz, sp, b, (p == "off" ? "off" : "as machine"), n + 0
                    if (n == 0) { printf "\n"; exit }
                    sort(v, n); sort(r, n)
                    printf " %8.1f %8.1f %8.1f   %.1f (%.1f-%.1f)\n", median(v, n), v[0], v[n - 1], median(r, n), r[0], r[n - 1]
                }' "$results"
        done
    done
done
