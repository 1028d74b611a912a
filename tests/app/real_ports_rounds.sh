#!/usr/bin/env bash
# Rounds of instrument restarts (SIGTERM, kill -9), a dropped client (a process
# cycle stalled past the server's timeout), a failed open at the start, two
# editors after a server restart and one editor whose server is killed and
# started again (server-kill, not among the cases run unless named), each at a light load and with every core busy
# (stress-ng), printed as one table per load, on JACK1, on JACK2 or on
# PipeWire's JACK (both unpacked into the build folder, see scripts/common.sh).
# Not part of the suite.
#   tests/app/real_ports_rounds.sh [rounds (20)] [build folder (build)] [defaults|patient]
#                                  [loads ("light busy")] [jack1|jack2|pipewire] [cases (all)]
# Every core is kept busy by stress-ng where it is installed, else by one busy
# shell loop per core. Builds what it runs first. Exit status 1 when any round
# did not come back, or put the instrument on its slot other than once.
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/scripts/common.sh"
ROUNDS="${1:-20}"
BUILD="${2:-$ROOT/build}"
SERVER="${3:-defaults}"
LOADS="${4:-light busy}"
JACK="${5:-jack1}"
CASES="${6:-term,kill,drop,failed-open,two-editors}"
cmake --build "$BUILD" --parallel "${VELMORAY_JOBS:-3}" --target real_ports_rounds velmoray stand_in_instrument >/dev/null
case "$JACK" in
    jack2) use_jack2 "$BUILD" ;;
    pipewire) use_pipewire "$BUILD" ;;
esac
export QT_QPA_PLATFORM=offscreen
status=0
for load in $LOADS; do
    hogs=()
    if [ "$load" = busy ]; then
        if command -v stress-ng >/dev/null 2>&1; then
            stress-ng --cpu "$(nproc)" --quiet &
            hogs+=($!)
        else
            for _ in $(seq "$(nproc)"); do
                bash -c 'while :; do :; done' &
                hogs+=($!)
            done
        fi
        sleep 1
    fi
    echo "== load: $load ($(cut -d' ' -f1-3 /proc/loadavg))"
    "$BUILD/tests/app/real_ports_rounds" --rounds "$ROUNDS" --load "$load" --server "$SERVER" --cases "$CASES" || status=1
    # The load average lags a minute behind: the one at the end shows what the rounds ran under.
    echo "== load at the end: $load ($(cut -d' ' -f1-3 /proc/loadavg))"
    if [ ${#hogs[@]} -gt 0 ]; then
        kill "${hogs[@]}"
        wait "${hogs[@]}" 2>/dev/null || true
    fi
done
exit "$status"
