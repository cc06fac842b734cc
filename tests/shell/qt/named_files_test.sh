#!/usr/bin/env bash
# The desktop program started with file names, as a file manager starts it from its
# desktop entry (Exec=opalwing %F), or given the same files by a drop onto its window,
# on a virtual X display (Xvfb): the names join the list full and selected, at their
# sorted places, and Convert then takes them as opalwing-cli takes the same names, a
# name that cannot be opened included.
#   named_files_test.sh OPALWING LIST_REPORT_PRELOAD OPALWING_CLI MAKE_DUMP
set -euo pipefail
program=$(realpath "$1")
preload=$(realpath "$2")
cli=$(realpath "$3")
make_dump=$(realpath "$4")
. "$(dirname "$0")/../../support/checks.sh"
make_scratch_folder named-files

voices=$work/Voices
mkdir -p "$voices" "$work/cli"
"$make_dump" "$voices/brass.syx" single BRASS
"$make_dump" "$voices/factory bank.syx" bank PIANO ORGAN
"$make_dump" "$voices/flöte.syx" single FLUTE

listed=("$voices/brass.syx" "$voices/factory bank.syx" "$voices/flöte.syx" "$voices/missing.syx")
expected_list=$(printf '* %s\n' "${listed[@]}")
# The same names through opalwing-cli, in the list's order: the pane shows the lines it
# writes (which end in CR LF).
cli_output=$(cd "$work/cli" && "$cli" "${listed[@]}" | tr -d '\r') &&
  fail "opalwing-cli ended with 0"

# Named: a full name with a blank, names relative to the working folder, a missing one.
# Dropped: the same files, full, onto a control of the window.
report=$work/report.txt
for way in "named" "dropped on the list:fileList" "dropped on the output pane:outputPane"; do
  drop_on=${way#*:}
  way=${way%%:*}
  names=("$voices/factory bank.syx" Voices/flöte.syx Voices/missing.syx Voices/brass.syx)
  drop_files=""
  if [ "$way" != named ]; then
    drop_files=$(printf '%s\n' "$voices/factory bank.syx" "$voices/flöte.syx" \
      "$voices/missing.syx" "$voices/brass.syx")
    names=()
  fi
  rm -f "$report"
  # Started as a file manager starts it, it logs in the state folder: a scratch one here.
  (cd "$work" && OPALWING_LIST_REPORT="$report" LD_PRELOAD="$preload" QT_QPA_PLATFORM=xcb \
    OPALWING_DROP_FILES="$drop_files" OPALWING_DROP_ON="$drop_on" \
    XDG_STATE_HOME="$work/state" \
    timeout 120 xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" "$program" "${names[@]}") ||
    fail "$way: opalwing ended with status $?"

  list=$(sed '/^--- pane$/,$d' "$report")
  [ "$list" = "$expected_list" ] && ok "$way: the files are listed full and selected, in order" ||
    fail "$way: the list after start:"$'\n'"$list"$'\n'"expected:"$'\n'"$expected_list"
  pane=$(sed '1,/^--- pane$/d' "$report")
  [ -n "$pane" ] && [ "$pane" = "$cli_output" ] &&
    ok "$way: Convert takes every file as opalwing-cli does, the missing one too" ||
    fail "$way: the pane after Convert:"$'\n'"$pane"$'\n'"opalwing-cli wrote:"$'\n'"$cli_output"
  grep -qF "Unable to open file '$voices/missing.syx'" <<<"$pane" &&
    ok "$way: the missing name fails at Convert with the usual message" ||
    fail "$way: no message for the missing name"
done
exit $status
