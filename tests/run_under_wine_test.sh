#!/usr/bin/env bash
# tests/run_under_wine.sh against a stand-in for wine that plays each run as a case
# asks: a program is started once more only after a silent failing run, and the
# script says so; a run that wrote anything keeps its status.
set -uo pipefail
runner=$(realpath "$(dirname "$0")/run_under_wine.sh")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The stand-in takes its n-th run's behaviour from the n-th word of $RUNS:
# "silent<status>" writes nothing, "says<status>" writes a line; both end with <status>.
cat >"$work/bin/wine" <<'STANDIN'
#!/usr/bin/env bash
count=$(( $(cat "$COUNTER" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$COUNTER"
read -r -a runs <<<"$RUNS"
run=${runs[$((count - 1))]}
case $run in
  silent*) exit "${run#silent}" ;;
  says*) echo "Running main() of $1"; exit "${run#says}" ;;
esac
STANDIN
chmod +x "$work/bin/wine"

status=0
# name | runs | expected status | expected starts | expected notices of a new start
while IFS='|' read -r name runs want_status want_starts want_notices; do
  counter=$work/$name.count
  out=$(PATH="$work/bin:$PATH" COUNTER=$counter RUNS=$runs "$runner" test.exe 2>"$work/err")
  got_status=$?
  got_starts=$(cat "$counter")
  got_notices=$(grep -c "starting it once more" "$work/err")
  if [ "$got_status $got_starts $got_notices" = "$want_status $want_starts $want_notices" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: status $got_status, $got_starts starts, $got_notices notices;" \
      "expected $want_status, $want_starts, $want_notices (output: $out)"
    status=1
  fi
done <<'CASES'
passes at once|says0|0|1|0
fails having written|says1 says0|1|1|0
silent start failure then passes|silent3 says0|0|2|1
silent start failure twice|silent3 silent3|3|2|1
silent but passing|silent0|0|1|0
CASES
exit $status
