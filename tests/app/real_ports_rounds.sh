#!/usr/bin/env bash
# Rounds of instrument restarts (SIGTERM, kill -9), a dropped client (a process
# cycle stalled past the server's timeout), a failed open at the start and two
# editors after a server restart, each at a light load and with every core busy
# (stress-ng), printed as one table per load. Not part of the suite.
#   tests/app/real_ports_rounds.sh [rounds (20)] [build folder (build)] [jack1|patient]
# Builds what it runs first. Exit status 1 when any round did not come back.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
ROUNDS="${1:-20}"
BUILD="${2:-$ROOT/build}"
SERVER="${3:-jack1}"
cmake --build "$BUILD" --parallel "${VELMORAY_JOBS:-3}" --target real_ports_rounds velmoray stand_in_instrument >/dev/null
export QT_QPA_PLATFORM=offscreen
status=0
for load in light busy; do
    hog=""
    if [ "$load" = busy ]; then
        stress-ng --cpu "$(nproc)" --quiet &
        hog=$!
        sleep 1
    fi
    echo "== load: $load ($(cut -d' ' -f1-3 /proc/loadavg))"
    "$BUILD/tests/app/real_ports_rounds" --rounds "$ROUNDS" --load "$load" --server "$SERVER" || status=1
    # The load average lags a minute behind: the one at the end shows what the rounds ran under.
    echo "== load at the end: $load ($(cut -d' ' -f1-3 /proc/loadavg))"
    if [ -n "$hog" ]; then
        kill "$hog"
        wait "$hog" 2>/dev/null || true
    fi
done
exit "$status"
