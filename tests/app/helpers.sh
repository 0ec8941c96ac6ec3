# shellcheck shell=bash
# Shared steps of the real-app tests. Source it after setting $app to the app's path: it makes a
# scratch folder ($work), counts failed checks ($failures) and stops every process it launched
# when the script ends.
work=$(mktemp -d "${TMPDIR:-/tmp}/app-test.XXXXXX")
failures=0
started=()

stop_started() {
  # A killed process's status must not end the loop in scripts that run with `set -e`.
  for pid in "${started[@]}"; do
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_started EXIT

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

# Polls a command for up to 30 s.
eventually() {
  local until=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts the app in the background with page-load logging; its id goes to $launched and its
# standard error to $work/NAME.log.
launch() {
  local name=$1
  shift
  (cd "$work" && TAVREL_LOG_LOAD=1 exec "${app:?set app before sourcing helpers.sh}" "$@") 2>"$work/$name.log" &
  launched=$!
  started+=("$launched")
}

loaded() { grep -qx "load-finished tavrel://app$2" "$work/$1.log"; }

# The visible top-level window of a process.
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }

wm_state() { xprop -id "$1" _NET_WM_STATE; }
# GTK marks a window without decorations with Motif hints whose decorations field is 0.
frameless() { xprop -id "$1" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x0, 0x0'; }

exits_with() {
  local pid=$1 status=$2
  eventually bash -c "! kill -0 $pid 2>/dev/null" || return 1
  wait "$pid"
  [ $? -eq "$status" ]
}

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    ss -ltn | grep -q ":$port " || break
  done
  echo "$port"
}

# WebKitWebDriver on a free port ($driver_port, id in $driver), ready for sessions.
start_webdriver() {
  driver_port=$(free_port)
  TAVREL_AUTOMATION=1 WebKitWebDriver --port="$driver_port" >"$work/webdriver.log" 2>&1 &
  driver=$!
  started+=("$driver")
  eventually bash -c "curl -s http://127.0.0.1:$driver_port/status | grep -q ready"
}

# One WebDriver call: METHOD PATH [JSON BODY]; prints the reply.
webdriver() { curl -s -X "$1" "http://127.0.0.1:$driver_port$2" -H 'Content-Type: application/json' ${3:+-d "$3"}; }

# A WebDriver session that starts the app at $app with ARGS (a JSON list, empty by default); its
# id goes to $session. Needs start_webdriver.
start_app_session() {
  session=$(webdriver POST /session '{"capabilities":{"alwaysMatch":{"webkitgtk:browserOptions":{"binary":"'"$app"'","args":'"${1:-[]}"'}}}}' |
    sed -n 's/.*"sessionId":"\([^"]*\)".*/\1/p')
  test -n "$session"
}

# Ends the WebDriver session and the script: prints the logs of the service (when one ran) and
# of WebDriver when a check failed, and exits failing then.
finish_app_test() {
  webdriver DELETE "/session/$session" >/dev/null
  if [ "$failures" -ne 0 ]; then
    [ -f "$work/service.log" ] && { echo "--- service log"; cat "$work/service.log"; }
    echo "--- webdriver log"
    tail -20 "$work/webdriver.log"
  fi
  exit $((failures > 0))
}

# One call within the session: METHOD PATH [JSON BODY].
at() { webdriver "$1" "/session/$session$2" "${3:-}"; }

# The id of the first element matching a CSS selector, or nothing.
element() {
  at POST /element '{"using":"css selector","value":"'"$1"'"}' |
    sed -n 's/.*"element-6066-11e4-a52e-4f735466cecf":"\([^"]*\)".*/\1/p'
}

# Runs JavaScript in the page (its double quotes escaped for JSON); prints the reply.
run_script() { at POST /execute/sync '{"script":"'"$1"'","args":[]}'; }

# Whether the page's text holds TEXT.
page_says() { run_script 'return document.body.innerText' | grep -q "$1"; }

# Clicks the first button whose text is TEXT, within the elements matching SCOPE (a CSS selector)
# when one is given.
click_button() {
  run_script 'const button = [...document.querySelectorAll(\"'"${2:-}"' button\")].find((b) => b.innerText.trim() === \"'"$1"'\"); if (!button) return false; button.click(); return true' | grep -q true
}

url_is() { at GET /url | grep -q "\"tavrel://app$1"; }

login_form_shown() { test -n "$(element '#login-email')"; }

# Signs in on the app's own sign-in page: EMAIL PASSWORD.
sign_in_app() {
  at POST /url '{"url":"tavrel://app/auth/login"}' >/dev/null
  eventually login_form_shown || return 1
  at POST "/element/$(element '#login-email')/value" '{"text":"'"$1"'"}' >/dev/null
  at POST "/element/$(element '#login-password')/value" '{"text":"'"$2"'"}' >/dev/null
  at POST "/element/$(element 'button[type=submit]')/click" '{}' >/dev/null
  eventually url_is /dashboard
}

# Starts the local service on the ports the build's web client calls (8001 and 8002), with
# SEED (EMAIL:PASSWORD) as an administrator; refuses to run beside another service there.
start_local_service() {
  if curl -s --max-time 2 http://127.0.0.1:8001/ >/dev/null 2>&1; then
    echo "FAIL port 8001 is taken (is a tavrel-service already running?)"
    return 1
  fi
  "${service_binary:?set service_binary before starting the service}" --data "$work/service" \
    --api 127.0.0.1:8001 --stream 127.0.0.1:8002 --seed-user "$1" >"$work/service.log" 2>&1 &
  started+=($!)
  eventually grep -q '^stream listening on' "$work/service.log"
}

# One call to the local service's API as the user sign_in_service signed in: METHOD PATH [JSON].
service_api() {
  curl -s -X "$1" "http://127.0.0.1:8001$2" -H 'Content-Type: application/json' \
    ${token:+-H "Authorization: Bearer $token"} ${3:+-d "$3"}
}

# The first value of the JSON text field NAME in standard input.
json_field() { sed -n 's/.*"'"$1"'":"\([^"]*\)".*/\1/p' | head -n 1; }

# Signs in to the local service's API: EMAIL PASSWORD; the access token goes to $token.
sign_in_service() {
  token=$(service_api POST /api/v1/auth/login '{"email":"'"$1"'","password":"'"$2"'"}' | json_field access_token)
  test -n "$token"
}
