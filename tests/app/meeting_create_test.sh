#!/usr/bin/env bash
# A meeting created in the real app through the project page's "New Meeting" form: the form's
# steps are walked, the new meeting's page starts recording by itself from the desktop's
# microphone (a PulseAudio source that plays the service's speech fixture), shows the words the
# service recognises, and ends. Run inside with-desktop.sh; takes the local service's default
# ports like meeting_live_test.sh.
#   meeting_create_test.sh APP SERVICE SPEECH_WAV
set -uo pipefail
app=${1:?usage: meeting_create_test.sh APP SERVICE SPEECH_WAV}
service_binary=${2:?usage: meeting_create_test.sh APP SERVICE SPEECH_WAV}
speech=${3:?usage: meeting_create_test.sh APP SERVICE SPEECH_WAV}
source "$(dirname "$0")/helpers.sh"

start_local_service "owner@test.local:owner-password" || exit 1
api() { curl -s -X "$1" "http://127.0.0.1:8001$2" -H 'Content-Type: application/json' ${token:+-H "Authorization: Bearer $token"} ${3:+-d "$3"}; }
field() { sed -n 's/.*"'"$1"'":"\([^"]*\)".*/\1/p' | head -n 1; }
token=$(api POST /api/v1/auth/login '{"email":"owner@test.local","password":"owner-password"}' | field access_token)
project=$(api POST /api/v1/projects '{"name":"Weekly"}' | field id)
check "a project exists" test -n "$project"

start_webdriver
check "a WebDriver session drives the app" start_app_session
check "signing in opens the dashboard" sign_in_app owner@test.local owner-password
at POST /url '{"url":"tavrel://app/projects/detail?id='"$project"'"}' >/dev/null

page_says() { run_script 'return document.body.innerText' | grep -q "$1"; }
# Clicks the first button (inside the dialog when $2 is "dialog") whose text is $1.
click_button() {
  run_script 'const button = [...document.querySelectorAll(\"'"${2:-}"' button\")].find((b) => b.innerText.trim() === \"'"$1"'\"); if (!button) return false; button.click(); return true' | grep -q true
}
check "the meetings tab offers New Meeting" eventually click_button 'New Meeting'
check "the form opens on its details" eventually page_says 'Step 1 of 4'
for step in 2 3 4; do
  click_button Next '[role=dialog]'
  check "the form moves to step $step" eventually page_says "Step $step of 4"
done
check "the form creates the meeting" click_button 'Create meeting' '[role=dialog]'
on_meeting_page() { at GET /url | grep -q 'tavrel://app/recordings/detail?id='; }
check "the new meeting's page opens" eventually on_meeting_page
check "the meeting starts recording by itself" eventually page_says 'In meeting'
meeting=$(at GET /url | sed -n 's/.*detail?id=\([0-9a-f]*\).*/\1/p')

final_rows() { run_script 'return [...document.querySelectorAll(\"li[data-final=true]\")].map((row) => row.innerText).join(\" | \")'; }
heard() { final_rows | grep -qi 'report'; }
# The tone of the desktop's microphone gives way to the speech.
pactl unload-module module-sine
paplay --device=speaker "$speech"
check "the transcript shows the spoken words" eventually heard
echo "     heard: $(final_rows | sed -n 's/.*"value":"\(.*\)".*/\1/p')"

click_button 'End meeting' >/dev/null
check "the end dialog ends the meeting" eventually click_button 'End meeting' '[role=dialog]'
check "ending the meeting completes it" eventually page_says 'Completed'
stored() { api GET "/api/v1/recordings/$meeting/detail" | grep -qi 'report'; }
check "the service kept the words" stored

webdriver DELETE "/session/$session" >/dev/null
[ "$failures" -eq 0 ] || { echo "--- service log"; cat "$work/service.log"; echo "--- webdriver log"; tail -20 "$work/webdriver.log"; }
exit $((failures > 0))
