#!/usr/bin/env bash
# The desktop program started without a display to use: --version and --help answer
# on standard output (the same text as with a display), and otherwise one line on
# standard error says there is no display and points to opalwing-cli, status 1,
# never Qt's abort.
#   program_start_test.sh OPALWING VERSION
set -uo pipefail
program=$(realpath "$1")
version=$2
. "$(dirname "$0")/../../support/checks.sh"
make_scratch_folder start
# Were a window made, its log would go here (the program's descriptors are no
# terminal): nothing may appear.
export XDG_STATE_HOME=$work/state

no_display="opalwing: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY"
no_display+=" is set); opalwing-cli converts files without one"
cannot_open="opalwing: cannot open the display (DISPLAY=:99999); opalwing-cli converts files"
cannot_open+=" without one"
unset_all="-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
# name | environment | arguments | status | what standard output starts with | stderr line
cases=(
  "--version, no display|$unset_all|--version|0|opalwing $version|"
  "--help, no display|$unset_all|--help|0|Usage: opalwing [--help] [--version] [FILE...]|"
  "--version after a file, a display that cannot be opened|-u WAYLAND_DISPLAY DISPLAY=:99999|Brass.syx --version|0|opalwing $version|"
  "no display|$unset_all|Brass.syx|1||$no_display"
  "no display, xcb asked for|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb||1||$no_display"
  "a display that cannot be opened|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99999||1||$cannot_open"
  "a display that cannot be opened, xcb asked for|-u WAYLAND_DISPLAY DISPLAY=:99999 QT_QPA_PLATFORM=xcb|-- --help|1||$cannot_open"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name environment arguments want_status want_out want_err <<<"$row"
  read -ra environment <<<"$environment"
  read -ra arguments <<<"$arguments"
  (cd "$work" && env "${environment[@]}" timeout 60 "$program" "${arguments[@]}" \
    >"$work/out" 2>"$work/err")
  got=$?
  if [ "$got" != "$want_status" ]; then
    fail "$name: status $got, not $want_status"
  elif [ "$(head -n1 "$work/out")" != "$want_out" ]; then
    fail "$name: standard output:"$'\n'"$(cat "$work/out")"
  elif [ "$(cat "$work/err")" != "$want_err" ]; then
    fail "$name: standard error:"$'\n'"$(cat "$work/err")"
  else
    ok "$name"
  fi
done

# With a display the same texts, whole.
for option in --version --help; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" >"$work/without" 2>&1
  QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a -s "-nolisten tcp" "$program" "$option" \
    >"$work/with" 2>&1
  cmp -s "$work/without" "$work/with" && ok "$option says the same with a display" ||
    fail "$option with a display:"$'\n'"$(cat "$work/with")"
done
# Nothing was left behind: neither a log nor a state folder.
[ -z "$(ls -A "$work" | grep -vx -e out -e err -e with -e without)" ] ||
  fail "left in the working folder: $(ls -A "$work")"
exit $status
