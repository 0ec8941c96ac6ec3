#!/usr/bin/env bash
# Whether the app's memory stays flat in use: signed in on the dashboard, it opens and closes the
# annotation windows 50 times and moves between the dashboard and the project list 200 times,
# then prints the summed PSS of all its processes before and after beside the allowed growth.
#
#   bench/app_memory_flat.sh BUILD-DIR   (starts its own display; needs tavrel and tavrel-service;
#                                         takes the service's default port 8001)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?usage: app_memory_flat.sh BUILD-DIR}")
if [ -z "${TAVREL_BENCH_DISPLAY:-}" ]; then
  exec "$here/../tests/display/with-display.sh" --wm --compositor -- \
    env TAVREL_BENCH_DISPLAY=1 "$0" "$build"
fi

annotation_cycles=50
page_changes=200
settle=15       # seconds before each reading: the web process looks at its memory every 10 s
readings=5      # the web process's memory swings by some 20 MiB as it frees caches; take the median
max_growth=1.10 # the end may hold at most this much of the start

app="$build/bin/tavrel"
# shellcheck source=app_memory.sh
source "$here/app_memory.sh"
export TAVREL_LOG_LOAD=1  # the app's page loads land in the WebDriver log

fail() { echo "app_memory_flat: $1" >&2; exit 1; }
start_service "$build/bin/tavrel-service" || fail "the local service did not start"
start_webdriver || fail "WebDriver did not start"
start_measured_app || fail "WebDriver could not start the app"
sign_in || fail "could not sign in"

# The median summed PSS of $readings readings, 3 s apart.
steady_pss() {
  for _ in $(seq "$readings"); do
    pss_mib "$app_pid"
    sleep 3
  done | median
}

loads_of() { grep -c "^load-finished tavrel://app$1" "$work/webdriver.log"; }
loaded_times() { [ "$(loads_of "$1")" -ge "$2" ]; }

# Opens the drawing windows through the app's local API, waits for both pages, closes them.
annotation_cycle() {
  local n=$1
  run_async "fetch('/desktop-api/annotation/open', {method: 'POST', headers: {'X-Tavrel-Desktop': '1'}, body: '{}'}).then((r) => done(r.status))" |
    grep -q '"value":200' || return 1
  eventually loaded_times /desktop-annotation/overlay.html "$n" || return 1
  eventually loaded_times /desktop-annotation/toolbox.html "$n" || return 1
  run_async "fetch('/desktop-api/annotation/close', {method: 'POST', headers: {'X-Tavrel-Desktop': '1'}, body: '{}'}).then((r) => done(r.status))" |
    grep -q '"value":200'
}

# Follows the navigation's link to PATH (once the page shows it) and waits for its title TITLE in the header.
change_page() {
  run_async "const until = Date.now() + 10000; let clicked = false; (function step() { const link = document.querySelector('a[href=\\\"$1\\\"]'); if (!clicked && link) { link.click(); clicked = true; } const shown = Array.from(document.querySelectorAll('h1')).some((h) => h.textContent.trim() === '$2'); if (clicked && location.pathname === '$1' && shown) done(true); else if (Date.now() > until) done(false); else setTimeout(step, 10); })();" |
    grep -q '"value":true'
}

sleep "$settle"
start_pss=$(steady_pss)
start_parts=$(pss_breakdown "$app_pid")

for i in $(seq "$annotation_cycles"); do
  annotation_cycle "$i" || fail "annotation cycle $i failed"
done
for i in $(seq $((page_changes / 2))); do
  change_page /projects "All Projects" || fail "page change $((2 * i - 1)) failed"
  change_page /dashboard "Project Dashboard" || fail "page change $((2 * i)) failed"
done

sleep "$settle"
end_pss=$(steady_pss)
end_parts=$(pss_breakdown "$app_pid")
end_app_session

echo "summed PSS of all the app's processes (median of $readings readings), $annotation_cycles annotation open/close cycles and $page_changes page changes:"
echo "  start  $start_pss MiB   ($start_parts)"
echo "  end    $end_pss MiB   ($end_parts)   (ratio $(ratio "$end_pss" "$start_pss"), target <= $max_growth)"
