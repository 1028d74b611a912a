#!/usr/bin/env bash
# Runs a program on its own X server (Xvfb, one 1366x768 screen) under the
# openbox window manager, on Qt's xcb platform. Exit 77 (skipped) without Xvfb.
#   run_on_screen.sh PROGRAM [ARGS...]
set -uo pipefail
if [ "${1:-}" = "--inside" ]; then
    # On the new X server: the window manager first, then the program.
    shift
    wm=""
    if command -v openbox >/dev/null 2>&1; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        sleep 0.5
    else
        echo "openbox is not installed: windows are checked without a window manager"
    fi
    QT_QPA_PLATFORM=xcb "$@"
    rc=$?
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    exit $rc
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: the on-screen test is skipped"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1366x768x24" "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")" --inside "$@"
