#!/usr/bin/env bash
# Fails when a program carries a test seam: a symbol whose name contains one of the
# given names. A program without a full symbol table fails too (it must at least
# name ConvertFile), so that a stripped build cannot pass unseen.
#   check_no_test_seams.sh NM PROGRAM SEAM_NAME...
set -euo pipefail
nm_tool=$1
program=$2
shift 2
symbols=$("$nm_tool" -C "$program" 2>/dev/null || true)
if ! grep -q 'ConvertFile' <<<"$symbols"; then
  echo "FAILED: $program has no symbol table to look in"
  exit 1
fi
status=0
for name in "$@"; do
  if found=$(grep -F -- "$name" <<<"$symbols"); then
    echo "FAILED: $program carries the test seam $name:"
    echo "$found"
    status=1
  fi
done
[ $status -eq 0 ] && echo "ok: $program carries none of: $*"
exit $status
