#!/usr/bin/env bash
# opalwing-cli.exe under Wine and the Linux opalwing-cli, run on the same dumps under
# the same file names (ASCII, Latin-1, Japanese, emoji), must write the same bytes to
# standard output and the same output files.
# Usage: compare_with_linux_cli.sh WINDOWS_EXE LINUX_CLI SEEDS_DIR [CORPUS_DIR]
set -euo pipefail
exe=$1 linux_cli=$2 seeds=$3 corpus=${4:-}
if [ ! -x "$linux_cli" ]; then
  echo "no Linux build of opalwing-cli at $linux_cli: build the linux preset first" >&2
  exit 77
fi
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"

# Every kind of dump: converted single, bank and combined dumps, listed DX7 dumps, and
# files turned away.
names=()
for shape in Brass Café 日本 🎹; do
  for seed in single-ch0 bank-ch0 combined-ch15 dx7-single-ch0 dx7-bank-ch15 not-sysex bank-short; do
    names+=("$shape-$seed.syx")
    for side in linux windows; do cp "$seeds/$seed" "$work/$side/$shape-$seed.syx"; done
  done
done
if [ -n "$corpus" ] && [ -f "$corpus/pdmeyer__tx81z/tx81z-ec4.syx" ]; then
  names+=("tx81z-ec4.syx")
  for side in linux windows; do cp "$corpus/pdmeyer__tx81z/tx81z-ec4.syx" "$work/$side/"; done
fi

(cd "$work/linux" && "$linux_cli" "${names[@]}" >../linux.out) || true
(cd "$work/windows" && wine "$exe" "${names[@]}" >../windows.out) || true
rm -f "$work/linux/Opalwing.log" "$work/windows/Opalwing.log"

status=0
if ! cmp "$work/linux.out" "$work/windows.out"; then
  echo "standard output differs:" >&2
  diff <(od -c "$work/linux.out") <(od -c "$work/windows.out") | head -20 >&2
  status=1
fi
if ! diff -r "$work/linux" "$work/windows" >&2; then
  echo "output files differ" >&2
  status=1
fi
[ -s "$work/linux.out" ] || { echo "no output at all" >&2; status=1; }

# An output that cannot be made is named by the path the user knows (Z:\...), not by
# the system's long form of it (\\?\Z:\...).
mkdir "$work/blocked" "$work/blocked/DX9_Brass.syx"
cp "$seeds/single-ch0" "$work/blocked/Brass.syx"
blocked=$(cd "$work/blocked" && wine "$exe" Brass.syx | tr -d '\r' | grep 'Unable to create output file') || true
expected="Unable to create output file $(winepath -w "$work/blocked/DX9_Brass.syx" 2>/dev/null)"
if [ "$blocked" != "$expected" ]; then
  echo "the failure names [$blocked], not [$expected]" >&2
  status=1
fi
exit $status
