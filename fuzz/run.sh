#!/usr/bin/env bash
# Fuzzes each target for SECONDS, one after another, from its seed corpus in fuzz/corpus/NAME.
# New inputs go to BUILD/fuzz-corpus/NAME and crashes to BUILD/fuzz-artifacts/; the full log of
# each run is BUILD/fuzz-logs/NAME.log, and its last status line (executions, coverage) is
# printed. Usage: fuzz/run.sh BUILD SECONDS [NAME...]  (no NAME: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD SECONDS [NAME...]" >&2
  exit 2
fi
build=$1
seconds=$2
shift 2
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(annotation_api site manifest version keys unpack mail)

# The longest input worth trying: the manifest and archives need room for their size limits'
# neighbourhood, the annotation API for bodies past its 4096-byte limit, mail for subjects past
# their 400-byte cut.
declare -A maxLen=([annotation_api]=16384 [site]=4096 [manifest]=65536 [version]=1024
                   [keys]=4096 [unpack]=32768 [mail]=2048)

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
status=0
for name in "${names[@]}"; do
  [ -n "${maxLen[$name]:-}" ] || { echo "unknown fuzz target $name" >&2; exit 2; }
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -max_len="${maxLen[$name]}" -timeout=30 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-")
  [ -f "fuzz/dictionaries/$name.dict" ] && options+=(-dict="fuzz/dictionaries/$name.dict")
  echo "fuzz $name for ${seconds}s"
  # No terminal: a key reader asking for a passphrase must fail, not wait.
  if ! setsid "$build/bin/fuzz_$name" "${options[@]}" "$corpus" "fuzz/corpus/$name" \
      </dev/null >"$build/fuzz-logs/$name.log" 2>&1; then
    echo "fuzz $name FOUND A FAILURE, see $build/fuzz-logs/$name.log and $build/fuzz-artifacts/"
    status=1
  fi
  grep -E '^#[0-9]+' "$build/fuzz-logs/$name.log" | tail -1
done
exit $status
