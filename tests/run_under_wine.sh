#!/usr/bin/env bash
# Runs a Windows test program under Wine: CTest's emulator in the Windows build.
#
# Every test program writes a line to standard output as soon as its main() runs.
# A run that ends with a failing status before writing anything never reached the
# program: Wine did not start it. That run alone, and only once, is started again,
# and the script says so; a program that wrote anything keeps its result.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
  wine "$@" | tee "$output"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$output" ] || [ "$attempt" -eq 2 ]; then
    exit "$status"
  fi
  echo "run_under_wine: Wine ended $1 with status $status before it wrote anything;" \
    "starting it once more" >&2
done
