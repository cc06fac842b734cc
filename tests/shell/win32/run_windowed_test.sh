#!/usr/bin/env bash
# Runs a Windows test program that opens windows, under Wine.
#
# Xvfb has no window manager, and Wine's X11 driver waits up to two seconds for one
# whenever a managed window is hidden or destroyed; unmanaged windows (Wine draws
# their frames itself, as Windows does) close at once. The setting goes into the
# Wine prefix in use, the private one that scripts/with-wine makes under build/.
set -euo pipefail
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
exec "$(dirname "$0")/../../run_under_wine.sh" "$@"
