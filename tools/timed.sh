#!/usr/bin/env bash
# Runs one phase of a make target and adds how long it took to a list of phases, so that the
# phase a change slowed down shows at once:  timed.sh LIST NAME COMMAND [ARG...]
# A failed phase prints the list so far, since make stops before its closing summary.
set -u
list=$1
name=$2
shift 2
start=$SECONDS
"$@"
status=$?
outcome=$([ "$status" -eq 0 ] || echo " (failed with $status)")
printf '%-12s %5d s%s\n' "$name" $((SECONDS - start)) "$outcome" >>"$list"
if [ "$status" -ne 0 ]; then
  echo "phases:"
  cat "$list"
fi
exit "$status"
