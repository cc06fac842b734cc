#!/usr/bin/env bash
# Runs the window tests that check the layout at the display's scale with Wine's
# display at another DPI (the LogPixels value), in a Wine prefix of its own made
# beside the usual one, so that no other test sees that scale.
#   dpi_test.sh DPI PROGRAM [ARGUMENTS...]
set -euo pipefail
dpi=$1
shift
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-${dpi}dpi"
export OPALWING_TEST_DPI=$dpi
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w || true
fi
# This prefix's server and Wine's own background processes, started by the settings
# with their output going nowhere (one that inherited the test's output would keep
# CTest waiting). Unmanaged windows: see run_windowed_test.sh.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
wine "$@"
