#!/usr/bin/env bash
# Checks the manifest that a built Windows program carries: each expected entry, read
# from the program's own bytes (a manifest resource is stored as its UTF-8 text).
#   check_manifest.sh PROGRAM ENTRY...   (ENTRY: an extended regular expression; one
#                                         written !ENTRY must not be there)
set -euo pipefail
program=$1
shift
manifest=$(tr -d '\000' <"$program" | grep -aoz '<assembly .*</assembly>' | tr -d '\000' || true)
if [ -z "$manifest" ]; then
  echo "FAILED: $program carries no manifest"
  exit 1
fi
status=0
for entry in "$@"; do
  if [[ $entry == !* ]]; then
    if grep -Eq -- "${entry#!}" <<<"$manifest"; then echo "FAILED: $entry"; status=1; else echo "ok: $entry"; fi
  elif grep -Eq -- "$entry" <<<"$manifest"; then echo "ok: $entry"; else echo "FAILED: $entry"; status=1; fi
done
exit $status
