#!/usr/bin/env bash
# Cold start and memory of the app beside Debian's Chromium in --app mode on the same pages: time
# from exec to the start page's load (median of 5 warm runs, after one warm-up), the summed PSS of
# every process of each after that load, and the same sum signed in on the dashboard against the
# local service (median of 3 runs), each with its split by process.
#
#   bench/app_startup.sh BUILD-DIR   (starts its own display; needs tavrel, tavrel-devserve and
#                                     tavrel-service; takes the service's default port 8001)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: app_startup.sh BUILD-DIR}")
if [ -z "${TAVREL_BENCH_DISPLAY:-}" ]; then
  exec "$here/../tests/display/with-display.sh" --wm -- \
    env TAVREL_BENCH_DISPLAY=1 "$0" "$build"
fi

runs=5
dashboard_runs=3
settle=3  # seconds after the load before memory is read
app="$build/bin/tavrel"
# shellcheck source=app_memory.sh
source "$here/app_memory.sh"

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# One run of the app on its start page: prints "MS PSS BREAKDOWN".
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
  echo "$((loaded - start)) $(pss_mib "$pid") $(pss_breakdown "$pid")"
  stop_tree "$pid"
}

# Chromium in --app mode on PAGE with the profile NAME; the CDP script's arguments follow.
# Prints "MS PSS BREAKDOWN", MS being when the script says the page was ready.
chromium_on() {
  local profile="$work/$1" page=$2 start ready pid
  shift 2
  rm -f "$profile/DevToolsActivePort"
  start=$(now_ms)
  chromium --app="$url$page" --user-data-dir="$profile" --remote-debugging-port=0 --no-sandbox \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    >/dev/null 2>&1 &
  pid=$!
  until [ -s "$profile/DevToolsActivePort" ]; do sleep 0.01; done
  ready=$(node "$here/app_startup_cdp.mjs" "$(head -n 1 "$profile/DevToolsActivePort")" "$@")
  sleep "$settle"
  echo "$((ready - start)) $(pss_mib "$pid") $(pss_breakdown "$pid")"
  stop_tree "$pid"
}

run_chromium() { chromium_on chromium /; }

# The app signed in on its dashboard: prints "0 PSS BREAKDOWN".
run_app_dashboard() {
  start_measured_app
  sign_in || { echo "the app could not sign in" >&2; exit 1; }
  sleep "$settle"
  echo "0 $(pss_mib "$app_pid") $(pss_breakdown "$app_pid")"
  end_app_session
}

# Each signed-in run starts from a fresh profile.
run_chromium_dashboard() {
  rm -rf "$work/chromium-signed-in"
  chromium_on chromium-signed-in /auth/login "$bench_email" "$bench_password"
}

"$build/bin/tavrel-devserve" --listen 127.0.0.1:0 >"$work/devserve.out" 2>&1 &
started+=($!)
until grep -q '^listening on ' "$work/devserve.out"; do sleep 0.05; done
url="$(sed -n 's/^listening on //p' "$work/devserve.out")"

# Runs a kind N times after one warm-up: prints "MS PSS BREAKDOWN", the medians and the split of
# the run with the median PSS.
measure() {
  local kind=$1 count=$2 results="$work/$1.txt" ms pss
  "run_$kind" >/dev/null
  for _ in $(seq "$count"); do "run_$kind"; done >"$results"
  ms=$(cut -d' ' -f1 "$results" | median)
  pss=$(cut -d' ' -f2 "$results" | median)
  echo "$ms $pss $(awk -v pss="$pss" '$2 == pss {$1 = $2 = ""; print; exit}' "$results")"
}

read -r app_ms app_pss app_parts < <(measure app "$runs")
read -r chromium_ms chromium_pss chromium_parts < <(measure chromium "$runs")
start_service "$build/bin/tavrel-service" || { echo "the local service did not start" >&2; exit 1; }
start_webdriver  # here, so that it is stopped with the script
read -r _ app_board_pss app_board_parts < <(measure app_dashboard "$dashboard_runs")
read -r _ chromium_board_pss chromium_board_parts < <(measure chromium_dashboard "$dashboard_runs")

echo "exec -> main page loaded, median of $runs warm runs:"
echo "  tavrel          $app_ms ms"
echo "  chromium --app  $chromium_ms ms   (ratio $(ratio "$app_ms" "$chromium_ms"), target <= 0.80)"
echo "summed PSS of all processes on the start page, median of $runs:"
echo "  tavrel          $app_pss MiB   ($app_parts)"
echo "  chromium --app  $chromium_pss MiB   ($chromium_parts)"
echo "                  ratio $(ratio "$app_pss" "$chromium_pss"), target <= 0.60"
echo "summed PSS of all processes signed in on the dashboard, median of $dashboard_runs:"
echo "  tavrel          $app_board_pss MiB   ($app_board_parts)"
echo "  chromium --app  $chromium_board_pss MiB   ($chromium_board_parts)"
echo "                  ratio $(ratio "$app_board_pss" "$chromium_board_pss"), target <= 0.60"
