#!/usr/bin/env bash
# Signs in inside the real app against the real local service: the app's pages (origin
# tavrel://app) call the service's loopback origin with credentials, so this proves the scheme
# and CORS together. The build's web client points at 127.0.0.1:8001, so the service must take
# that port; the test refuses to run beside another service there.
#   service_sign_in_test.sh APP SERVICE
set -uo pipefail
app=${1:?usage: service_sign_in_test.sh APP SERVICE}
service_binary=${2:?usage: service_sign_in_test.sh APP SERVICE}
source "$(dirname "$0")/helpers.sh"

if curl -s --max-time 2 http://127.0.0.1:8001/ >/dev/null 2>&1; then
  echo "FAIL port 8001 is taken (is a tavrel-service already running?)"
  exit 1
fi
"$service_binary" --data "$work/service" --api 127.0.0.1:8001 --stream 127.0.0.1:8002 \
  --seed-user "owner@test.local:owner-password" >"$work/service.log" 2>&1 &
started+=($!)
check "the service listens" eventually grep -q '^stream listening on' "$work/service.log"

start_webdriver
session=$(webdriver POST /session '{"capabilities":{"alwaysMatch":{"webkitgtk:browserOptions":{"binary":"'"$app"'","args":[]}}}}' |
  sed -n 's/.*"sessionId":"\([^"]*\)".*/\1/p')
check "a WebDriver session drives the app" test -n "$session"
at() { webdriver "$1" "/session/$session$2" "${3:-}"; }
element() {
  at POST /element '{"using":"css selector","value":"'"$1"'"}' |
    sed -n 's/.*"element-6066-11e4-a52e-4f735466cecf":"\([^"]*\)".*/\1/p'
}
url_is() { at GET /url | grep -q "\"tavrel://app$1"; }
run_script() { at POST /execute/sync '{"script":"'"$1"'","args":[]}'; }
token_kept() { run_script 'return localStorage.getItem(\"tavrel_access_token\") || \"\"' | grep -q '"value":"ey'; }
shows_user() { run_script 'return document.body.innerText' | grep -q 'Administrator\|owner@test.local'; }

at POST /url '{"url":"tavrel://app/auth/login"}' >/dev/null
has_form() { test -n "$(element '#login-email')"; }
check "the sign-in page shows its form" eventually has_form
at POST "/element/$(element '#login-email')/value" '{"text":"owner@test.local"}' >/dev/null
at POST "/element/$(element '#login-password')/value" '{"text":"owner-password"}' >/dev/null
at POST "/element/$(element 'button[type=submit]')/click" '{}' >/dev/null
check "signing in opens the dashboard" eventually url_is /dashboard
check "the session is kept in the page" token_kept
check "the page shows the user the service answered" eventually shows_user

webdriver DELETE "/session/$session" >/dev/null
[ "$failures" -eq 0 ] || { echo "--- service log"; cat "$work/service.log"; echo "--- webdriver log"; tail -20 "$work/webdriver.log"; }
exit $((failures > 0))
