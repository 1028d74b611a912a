#!/usr/bin/env bash
# Rounds of a program bank transmit cut by the instrument's program killed
# (kill -9) at a random point, half of them with a monitor on the editor's
# output, on JACK1 and on JACK2 (Debian's jackd2, unpacked into the build
# folder as scripts/test does) or PipeWire's JACK (unpacked the same way): one
# table for each JACK and each case. Not part of the suite; run it under
# `flock /tmp/velmoray-jack.lock` beside other work.
#   tests/transfer/transmit_rounds.sh [rounds per table half (10)] [build folder (build)] [pace test|cable (cable)] [jack1 jack2 pipewire]
# VELMORAY_ROUNDS_SERVER picks the server: "installed" (default) is jackd with
# nothing but its name and the dummy driver, as JACK ships (realtime; on JACK1
# MIDI buffers of 2048 bytes); "jack" the suite's JackDefaults server (JACK's
# 500 ms timeout, not realtime, on JACK1 larger MIDI buffers); "patient".
# VELMORAY_ROUNDS_CASES lists the cases, each "answering" or "silent" (the
# instrument answers each record, or never), a colon and the cut the instrument
# makes in one record in the middle of the run ("none", "drop" or "repeat": one
# piece of it dropped or taken twice, as JACK does in an xrun); by default all six.
# The case "whole-bank" is another table: rounds of a whole bank sent to an
# instrument that answers every record and is never killed (every record named
# sent taken whole, every reply taken by the editor), with the load each round.
# Exit status 1 when any round was wrong.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
ROUNDS="${1:-10}"
BUILD="${2:-$ROOT/build}"
PACE="${3:-cable}"
SERVER="${VELMORAY_ROUNDS_SERVER:-installed}"
CASES="${VELMORAY_ROUNDS_CASES:-answering:none answering:drop answering:repeat silent:none silent:drop silent:repeat}"
shift $(($# < 3 ? $# : 3))
JACKS=("${@:-jack1}")
[ $# -eq 0 ] && JACKS=(jack1 jack2)
source "$ROOT/scripts/common.sh"
cmake --build "$BUILD" --parallel "${VELMORAY_JOBS:-3}" --target transmit_rounds stand_in_instrument jack_patchbay >/dev/null
status=0
for jack in "${JACKS[@]}"; do
    # What libjack and the programs say on their error output goes beside the build, not into the table.
    errors="$BUILD/transmit-rounds-$jack.log"
    for case in $CASES; do
        answers=yes
        [ "${case%%:*}" = silent ] && answers=no
        cut="${case#*:}"
        whole=no
        if [ "$case" = whole-bank ]; then whole=yes; cut=none; fi
        echo "== $jack, $case, load $(cut -d' ' -f1-3 /proc/loadavg) (messages of the programs: $errors)"
        if [ "$jack" = pipewire ]; then
            (use_pipewire "$BUILD" && "$BUILD/tests/transfer/transmit_rounds" --rounds "$ROUNDS" --server "$SERVER" \
                --pace "$PACE" --answers "$answers" --cut "$cut" --whole-bank "$whole" \
                --label "PipeWire $("$VELMORAY_TEST_PIPEWIRE/usr/bin/pipewire" --version 2>/dev/null | awk '/Linked/{print $NF}')" \
                2>>"$errors") || status=1
        elif [ "$jack" = jack2 ]; then
            (use_jack2 "$BUILD" && "$BUILD/tests/transfer/transmit_rounds" --rounds "$ROUNDS" --server "$SERVER" \
                --pace "$PACE" --answers "$answers" --cut "$cut" --whole-bank "$whole" \
                --label "JACK2 $("$VELMORAY_TEST_JACK2/usr/bin/jackd" --version 2>/dev/null | head -1 | awk '{print $3}')" \
                2>>"$errors") || status=1
        else
            "$BUILD/tests/transfer/transmit_rounds" --rounds "$ROUNDS" --server "$SERVER" --pace "$PACE" \
                --answers "$answers" --cut "$cut" --whole-bank "$whole" \
                --label "JACK1 $(jackd --version 2>/dev/null | awk '/version/{print $3; exit}')" 2>>"$errors" || status=1
        fi
        echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
    done
done
exit "$status"
