# Sourced by the benchmark scripts that run programs on an X server.
#
# start_screen DISPLAY WxH: Xvfb on DISPLAY at that size with the openbox window
# manager, for the runs; stop_screen ends both (the sourcing script's exit trap
# calls it). False (and says why) when Xvfb did not start.
screen_server="" screen_wm=""
start_screen() {
    Xvfb "$1" -screen 0 "${2}x24" -nolisten tcp >/dev/null 2>&1 &
    screen_server=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${1#:}" ] && break
        sleep 0.1
    done
    DISPLAY="$1" openbox --sm-disable >/dev/null 2>&1 &
    screen_wm=$!
    sleep 1
    kill -0 "$screen_server" 2>/dev/null || { echo "Xvfb did not start on $1" >&2; return 1; }
}
stop_screen() {
    [ -n "$screen_wm" ] && kill "$screen_wm" 2>/dev/null && wait "$screen_wm" 2>/dev/null
    [ -n "$screen_server" ] && kill "$screen_server" 2>/dev/null && wait "$screen_server" 2>/dev/null
    screen_wm="" screen_server=""
}

# nothp_in DIR: sets `nothp` to a launcher that runs a program with transparent
# huge pages off for its process (the state of a machine without them): $NOTHP,
# else /tmp/nothp, else one compiled into DIR from the shared tools' nothp.c.
# False (and says why) when none could be had.
nothp_in() {
    nothp="${NOTHP:-/tmp/nothp}"
    [ -x "$nothp" ] && return 0
    local here source
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    source="$here/../../shared/tools/nothp.c"
    [ -f "$source" ] || source=/work/shared/tools/nothp.c
    nothp="$1/nothp"
    cc -O2 -o "$nothp" "$source" || { echo "nothp could not be built from $source" >&2; return 1; }
}

# The four ways each build runs, interleaved: a round runs them in WAYS's order and the next
# the other way round, so no way always runs first. interleaved_order ROUND prints the order;
# take_way I sets build, pages and bin (the build folder: $old or $new) for way I.
WAYS=("old machine" "new machine" "old off" "new off")
interleaved_order() { if (($1 % 2 == 0)); then echo 3 2 1 0; else echo 0 1 2 3; fi; }
take_way() {
    read -r build pages <<<"${WAYS[$1]}"
    bin="$old"
    [ "$build" = "new" ] && bin="$new"
    return 0
}

# The median and the spread of the runs, for the tables: awk functions to put
# before an awk program ("$stats"'…').
stats='
    function sort(a, n,   i, j, t) { for (i = 0; i < n; ++i) for (j = i + 1; j < n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t } }
    function median(a, n) { return n % 2 ? a[(n - 1) / 2] : (a[n / 2 - 1] + a[n / 2]) / 2 }'
