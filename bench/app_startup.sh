#!/usr/bin/env bash
# Cold start and memory of the app beside Debian's Chromium in --app mode on the same page:
# time from exec to the main page's load (median of 5 warm runs, after one warm-up) and the
# summed PSS of every process of each after the page has loaded.
#
#   bench/app_startup.sh BUILD-DIR     (starts its own display; needs tavrel and tavrel-devserve)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: app_startup.sh BUILD-DIR}")
if [ -z "${TAVREL_BENCH_DISPLAY:-}" ]; then
  exec "$here/../tests/display/with-display.sh" --wm -- \
    env TAVREL_BENCH_DISPLAY=1 "$0" "$build"
fi

runs=5
settle=3  # seconds after the load before memory is read
app="$build/bin/tavrel"
devserve="$build/bin/tavrel-devserve"
work=$(mktemp -d "${TMPDIR:-/tmp}/app-startup.XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

process_tree() {
  local pids=("$1") i=0
  while [ $i -lt ${#pids[@]} ]; do
    for child in $(pgrep -P "${pids[$i]}"); do pids+=("$child"); done
    i=$((i + 1))
  done
  echo "${pids[@]}"
}

# Summed proportional set size of a process and its descendants, in MiB.
pss_mib() {
  local total=0 kib
  for pid in $(process_tree "$1"); do
    kib=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    total=$((total + ${kib:-0}))
  done
  echo $((total / 1024))
}

stop_tree() {
  local pids
  pids=$(process_tree "$1")
  kill $pids 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  for pid in $pids; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  done
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# One run of the app: prints "MS PSS".
run_app() {
  local log="$work/app.log" start loaded pid
  : >"$log"
  start=$(now_ms)
  TAVREL_LOG_LOAD=1 "$app" 2>"$log" &
  pid=$!
  until grep -qx 'load-finished tavrel://app/' "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "tavrel exited early" >&2; exit 1; }
    sleep 0.005
  done
  loaded=$(now_ms)
  sleep "$settle"
  echo "$((loaded - start)) $(pss_mib "$pid")"
  stop_tree "$pid"
}

# One run of Chromium in --app mode: prints "MS PSS".
run_chromium() {
  local profile="$work/chromium" start loaded pid
  rm -f "$profile/DevToolsActivePort"
  start=$(now_ms)
  chromium --app="$url" --user-data-dir="$profile" --remote-debugging-port=0 --no-sandbox \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    >/dev/null 2>&1 &
  pid=$!
  until [ -s "$profile/DevToolsActivePort" ]; do sleep 0.01; done
  loaded=$(node "$here/app_startup_cdp.mjs" "$(head -n 1 "$profile/DevToolsActivePort")")
  sleep "$settle"
  echo "$((loaded - start)) $(pss_mib "$pid")"
  stop_tree "$pid"
}

"$devserve" --listen 127.0.0.1:0 >"$work/devserve.out" 2>&1 &
server=$!
until grep -q '^listening on ' "$work/devserve.out"; do sleep 0.05; done
url="$(sed -n 's/^listening on //p' "$work/devserve.out")/"

measure() {
  local name=$1 results="$work/$1.txt"
  "run_$name" >/dev/null  # warm-up
  for _ in $(seq "$runs"); do "run_$name"; done >"$results"
  echo "$(cut -d' ' -f1 "$results" | median) $(cut -d' ' -f2 "$results" | median)"
}

read -r app_ms app_pss < <(measure app)
read -r chromium_ms chromium_pss < <(measure chromium)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "exec -> main page loaded, median of $runs warm runs:"
echo "  tavrel          $app_ms ms"
echo "  chromium --app  $chromium_ms ms   (ratio $(ratio "$app_ms" "$chromium_ms"), target <= 0.80)"
echo "summed PSS of all processes after load, median:"
echo "  tavrel          $app_pss MiB"
echo "  chromium --app  $chromium_pss MiB   (ratio $(ratio "$app_pss" "$chromium_pss"), target <= 0.60)"
