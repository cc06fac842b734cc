#!/usr/bin/env bash
# Where the desktop program writes Opalwing.log: started as the desktop starts it (from
# its menu entry or a file manager: no standard descriptor is a terminal) in the XDG
# state folder, made private when missing; started from a terminal in the working
# folder. A link planted at the state folder is not followed; where the state folder
# cannot be had, the log stays in the working folder.
# Run on an X display (xvfb-run -a log_folder_test.sh ...).
#   log_folder_test.sh OPALWING LIST_REPORT_PRELOAD
set -uo pipefail
program=$(realpath "$1")
preload=$(realpath "$2")
. "$(dirname "$0")/../../support/checks.sh"
make_scratch_folder log-folder

# The preloaded library closes the window once it shows.
export HOME=$work/home LD_PRELOAD=$preload OPALWING_LIST_REPORT=$work/report QT_QPA_PLATFORM=xcb
run_window="cd '$work/working' && timeout 120 '$program'"

start() {  # how: desktop | terminal | terminal-redirected
  case $1 in
    desktop) bash -c "$run_window" </dev/null >"$work/output" 2>&1 ;;
    terminal) script -qec "$run_window" /dev/null </dev/null >"$work/output" 2>&1 ;;
    terminal-redirected)
      script -qec "$run_window >'$work/output' 2>&1" /dev/null </dev/null >/dev/null 2>&1 ;;
  esac
}

mode_of() { stat -c %a "$1" 2>/dev/null; }

# name | how | XDG_STATE_HOME (- for unset) | what is planted at the state folder (link,
# file) | the log | private folders
cases=(
  "from the desktop|desktop|$work/state/deeper||state/deeper/opalwing/Opalwing.log|state state/deeper state/deeper/opalwing"
  "from the desktop, XDG_STATE_HOME unset|desktop|-||home/.local/state/opalwing/Opalwing.log|home/.local home/.local/state home/.local/state/opalwing"
  "from the desktop, XDG_STATE_HOME empty|desktop|||home/.local/state/opalwing/Opalwing.log|home/.local/state/opalwing"
  "from the desktop, XDG_STATE_HOME relative|desktop|state||home/.local/state/opalwing/Opalwing.log|home/.local/state/opalwing"
  "from the desktop, a link planted at the state folder|desktop|$work/state|link|working/Opalwing.log|"
  "from the desktop, a file standing at the state folder|desktop|$work/state|file|working/Opalwing.log|"
  "from a terminal|terminal|$work/state||working/Opalwing.log|"
  "from a terminal, output redirected|terminal-redirected|$work/state||working/Opalwing.log|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name how state_home link want_log private <<<"$row"
  rm -rf "$work/state" "$work/home" "$work/working" "$work/elsewhere"
  mkdir -p "$work/home" "$work/working" "$work/elsewhere"
  if [ "$state_home" = - ]; then unset XDG_STATE_HOME; else export XDG_STATE_HOME=$state_home; fi
  if [ -n "$link" ]; then
    mkdir -p "$work/state"
    case $link in
      file) : >"$work/state/opalwing" ;;
      link) ln -s "$work/elsewhere" "$work/state/opalwing" ;;
    esac
  fi
  start "$how" || fail "$name: opalwing ended with status $?: $(cat "$work/output")"
  logs=$(cd "$work" && find . -name Opalwing.log | sed 's|^\./||')
  if [ "$logs" != "$want_log" ]; then
    fail "$name: the logs are [$logs], not [$want_log]"
  elif ! grep -aq "Log Closed" "$work/$want_log"; then
    fail "$name: $want_log has no closing entry"
  else
    ok "$name: $want_log"
  fi
  for folder in $private; do
    [ "$(mode_of "$work/$folder")" = 700 ] && ok "$name: $folder made with mode 700" ||
      fail "$name: $folder has mode $(mode_of "$work/$folder")"
  done
  if [ "$how" != desktop ] && [ -e "$work/state" ] && [ -z "$link" ]; then
    fail "$name: a state folder was made"
  fi
done

# A file named on the command line that is the log's file (a dump called Opalwing.log,
# named as itself or through a link) is listed as any other: the window starts without
# a log and the file keeps its bytes, from a terminal (the working folder's log) and
# from the desktop (the state folder's).
export XDG_STATE_HOME=$work/state
for row in "terminal|working/Opalwing.log|Opalwing.log" \
           "terminal|working/Opalwing.log|$work/elsewhere/link.syx" \
           "desktop|state/opalwing/Opalwing.log|$work/state/opalwing/Opalwing.log"; do
  IFS='|' read -r how dump named <<<"$row"
  rm -rf "$work/state" "$work/working" "$work/elsewhere"
  mkdir -p "$work/working" "$work/elsewhere" "$work/state/opalwing"
  printf '\xF0\x43\x00\x03 a dump, not a log\xF7' >"$work/$dump"
  cp "$work/$dump" "$work/dump.copy"
  ln -s "$work/$dump" "$work/elsewhere/link.syx"
  run_window="cd '$work/working' && timeout 120 '$program' '$named'"
  start "$how" || fail "$how, $named: opalwing ended with status $?: $(cat "$work/output")"
  cmp -s "$work/$dump" "$work/dump.copy" && ok "$how, $named: $dump keeps its bytes" ||
    fail "$how, $named: $dump became: $(head -c 60 "$work/$dump" | tr '\0' ' ')"
  logs=$(cd "$work" && find . -name Opalwing.log | sed 's|^\./||')
  [ "$logs" = "$dump" ] && ok "$how, $named: no log besides it" || fail "$how, $named: the logs are [$logs]"
done
exit $status
