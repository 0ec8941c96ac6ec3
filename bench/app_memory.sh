# shellcheck shell=bash
# Shared steps of the benchmarks that measure the real app: the memory of a process tree, the
# local service on the port the build's web client calls, and a WebDriver session that drives the
# app onto its dashboard. Source it after setting $app; it sources tests/app/helpers.sh, so $work,
# `started`, `eventually`, the WebDriver steps and the service start come from there and every
# process added to `started` is stopped when the script ends.
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../tests/app/helpers.sh
source "$bench_dir/../tests/app/helpers.sh"
# The app and the browsers keep their data in the scratch folder, never in the user's.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

bench_email="owner@bench.local"
bench_password="owner-password"

process_tree() {
  local pids=("$1") i=0
  while [ $i -lt ${#pids[@]} ]; do
    for child in $(pgrep -P "${pids[$i]}"); do pids+=("$child"); done
    i=$((i + 1))
  done
  echo "${pids[@]}"
}

pss_kib_of() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

# Summed proportional set size of a process and its descendants, in MiB.
pss_mib() {
  local total=0 kib
  for pid in $(process_tree "$1"); do
    kib=$(pss_kib_of "$pid")
    total=$((total + ${kib:-0}))
  done
  echo $((total / 1024))
}

# The same sum split by process name, one "name=MiB" per kind, e.g. "tavrel=88 WebKitWebProces=142".
pss_breakdown() {
  for pid in $(process_tree "$1"); do
    echo "$(cat "/proc/$pid/comm" 2>/dev/null) $(pss_kib_of "$pid")"
  done | awk 'NF == 2 {sum[$1] += $2} END {for (n in sum) printf "%s=%d\n", n, sum[n] / 1024}' |
    sort | paste -sd' '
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
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

# The local service on 127.0.0.1:8001 (SERVICE is its binary) with the bench user seeded.
start_service() {
  service_binary=$1
  start_local_service "$bench_email:$bench_password"
}

# Starts the app under the WebDriver that `start_webdriver` started; sets $session and $app_pid.
start_measured_app() {
  start_app_session || { echo "no WebDriver session" >&2; return 1; }
  app_pid=$(pgrep -P "$driver" -x "$(basename "$app")")
}

end_app_session() {
  webdriver DELETE "/session/$session" >/dev/null
  while kill -0 "$app_pid" 2>/dev/null; do sleep 0.05; done
}

# Runs an asynchronous script that ends by calling `done`; prints the WebDriver reply.
run_async() {
  at POST /execute/async '{"script":"const done = arguments[arguments.length - 1]; '"$1"'","args":[]}'
}
page_shows() { run_script 'return document.body.innerText' | grep -q "$1"; }

# Signs the seeded user in through the login form, from a page that keeps no earlier session,
# and waits for the dashboard.
sign_in() {
  at POST /url '{"url":"tavrel://app/auth/login"}' >/dev/null
  run_script 'localStorage.clear(); sessionStorage.clear()' >/dev/null
  sign_in_app "$bench_email" "$bench_password" && eventually page_shows "Project Dashboard"
}
