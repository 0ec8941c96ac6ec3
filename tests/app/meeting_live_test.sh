#!/usr/bin/env bash
# A live meeting in the real app against the real local service: the meeting page captures the
# desktop's microphone (a PulseAudio source that plays the service's speech fixture) and shows
# the words the service recognises, then ends on the service's confirmation. Run inside
# with-desktop.sh; takes the local service's default ports like service_sign_in_test.sh.
#   meeting_live_test.sh APP SERVICE SPEECH_WAV
set -uo pipefail
app=${1:?usage: meeting_live_test.sh APP SERVICE SPEECH_WAV}
service_binary=${2:?usage: meeting_live_test.sh APP SERVICE SPEECH_WAV}
speech=${3:?usage: meeting_live_test.sh APP SERVICE SPEECH_WAV}
source "$(dirname "$0")/helpers.sh"

start_local_service "owner@test.local:owner-password" || exit 1
api() { curl -s -X "$1" "http://127.0.0.1:8001$2" -H 'Content-Type: application/json' ${token:+-H "Authorization: Bearer $token"} ${3:+-d "$3"}; }
field() { sed -n 's/.*"'"$1"'":"\([^"]*\)".*/\1/p' | head -n 1; }
token=$(api POST /api/v1/auth/login '{"email":"owner@test.local","password":"owner-password"}' | field access_token)
project=$(api POST /api/v1/projects '{"name":"Weekly"}' | field id)
meeting=$(api POST /api/v1/recordings '{"project_id":"'"$project"'","name":"Planning","live_meeting":true,"speech_languages":["en"]}' | field id)
check "a meeting waits in a project" test -n "$meeting"

start_webdriver
check "a WebDriver session drives the app" start_app_session
check "signing in opens the dashboard" sign_in_app owner@test.local owner-password
# What the creation form leaves behind for a meeting that starts at once.
run_script 'localStorage.setItem(\"tavrel.meetingSetup.'"$meeting"'\", JSON.stringify({savedAt: Date.now(), autoStart: true, audioSourceMode: \"input_only\", speechLanguages: [\"en\"], enableTranslation: false, translationMode: \"one_way\", ttsEnabled: false}))' >/dev/null
at POST /url '{"url":"tavrel://app/recordings/detail?id='"$meeting"'"}' >/dev/null

page_says() { run_script 'return document.body.innerText' | grep -q "$1"; }
final_rows() { run_script 'return [...document.querySelectorAll(\"li[data-final=true]\")].map((row) => row.innerText).join(\" | \")'; }
heard() { final_rows | grep -qi 'report'; }
check "the meeting starts recording by itself" eventually page_says 'In meeting'
# This session has no ScreenCast portal, so the page is offered no screen picker (and with it no
# mixed audio mode).
no_screen_picker() { run_script 'return typeof navigator.mediaDevices.getDisplayMedia' | grep -q '"undefined"'; }
check "no screen picker is offered without a portal" no_screen_picker

# The tone of the desktop's microphone gives way to the speech.
pactl unload-module module-sine
paplay --device=speaker "$speech"
check "the transcript shows the spoken words" eventually heard
echo "     heard: $(final_rows | sed -n 's/.*"value":"\(.*\)".*/\1/p')"

run_script '[...document.querySelectorAll(\"button\")].find((button) => button.innerText === \"End meeting\").click()' >/dev/null
# The end dialog asks for an optional note and guests; ending with neither.
end_in_dialog() { run_script 'const button = [...document.querySelectorAll(\"[role=dialog] button[type=submit]\")].find((b) => b.innerText === \"End meeting\"); if (!button) return false; button.click(); return true' | grep -q true; }
check "the end dialog opens and ends the meeting" eventually end_in_dialog
check "ending the meeting completes it" eventually page_says 'Completed'
stored() { api GET "/api/v1/recordings/$meeting/detail" | grep -qi 'report'; }
check "the service kept the words" stored

webdriver DELETE "/session/$session" >/dev/null
[ "$failures" -eq 0 ] || { echo "--- service log"; cat "$work/service.log"; echo "--- webdriver log"; tail -20 "$work/webdriver.log"; }
exit $((failures > 0))
