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

start_local_service "owner@test.local:owner-password" || exit 1
start_webdriver
check "a WebDriver session drives the app" start_app_session
token_kept() { run_script 'return localStorage.getItem(\"tavrel_access_token\") || \"\"' | grep -q '"value":"ey'; }
shows_user() { run_script 'return document.body.innerText' | grep -q 'Administrator\|owner@test.local'; }

check "signing in opens the dashboard" sign_in_app owner@test.local owner-password
check "the session is kept in the page" token_kept
check "the page shows the user the service answered" eventually shows_user

finish_app_test
