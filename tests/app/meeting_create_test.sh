#!/usr/bin/env bash
# A meeting created in the real app through the project page's "New Meeting" form: the form's
# steps are walked, the new meeting's page starts recording by itself from the desktop's
# microphone (a PulseAudio source that plays the service's speech fixture), shows the words the
# service recognises, ends, and exports its transcript to Downloads. Run inside
# with-desktop.sh; takes the local service's default ports like meeting_live_test.sh.
#   meeting_create_test.sh APP SERVICE SPEECH_WAV
set -uo pipefail
app=${1:?usage: meeting_create_test.sh APP SERVICE SPEECH_WAV}
service_binary=${2:?usage: meeting_create_test.sh APP SERVICE SPEECH_WAV}
speech=${3:?usage: meeting_create_test.sh APP SERVICE SPEECH_WAV}
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/meeting_steps.sh"

start_local_service "owner@test.local:owner-password" || exit 1
sign_in_service owner@test.local owner-password
project=$(service_api POST /api/v1/projects '{"name":"Weekly"}' | json_field id)
check "a project exists" test -n "$project"

start_webdriver
check "a WebDriver session drives the app" start_app_session
check "signing in opens the dashboard" sign_in_app owner@test.local owner-password
at POST /url '{"url":"tavrel://app/projects/detail?id='"$project"'"}' >/dev/null

check "the meetings tab offers New Meeting" eventually click_button 'New Meeting'
check "the form opens on its details" eventually page_says 'Step 1 of 4'
for step in 2 3 4; do
  click_button Next '[role=dialog]'
  check "the form moves to step $step" eventually page_says "Step $step of 4"
  if [ "$step" = 2 ]; then
    check "the form names the languages the service recognises" \
      page_says 'This server recognises speech in English.'
  fi
done
check "no chosen language goes unrecognised" bash -c '! grep -q "cannot recognise" <<<"$1"' _ \
  "$(run_script 'return document.body.innerText')"
check "the form creates the meeting" click_button 'Create meeting' '[role=dialog]'
on_meeting_page() { at GET /url | grep -q 'tavrel://app/recordings/detail?id='; }
check "the new meeting's page opens" eventually on_meeting_page
check "the meeting starts recording by itself" eventually page_says 'In meeting'
meeting=$(at GET /url | sed -n 's/.*detail?id=\([0-9a-f]*\).*/\1/p')
check "the meeting records in English only" \
  bash -c 'grep -q "\"speech_languages\":\[\"en\"\]" <<<"$1"' _ \
  "$(service_api GET "/api/v1/recordings/$meeting")"
check "the meeting starts without an error" bash -c '! grep -q "unavailable" <<<"$1"' _ \
  "$(run_script 'return document.body.innerText')"

speak_fixture
end_meeting "$meeting"

# The export goes to Downloads through the shell, and the page says where.
open_meeting_menu() {
  run_script 'const b = document.querySelector(\"button[aria-haspopup=menu]\"); if (!b) return false; b.click(); return true' | grep -q true
}
choose_menu_item() {
  run_script 'const item = [...document.querySelectorAll(\"[role=menuitem]\")].find((i) => i.innerText.trim() === \"'"$1"'\"); if (!item) return false; item.click(); return true' | grep -q true
}
check "the meeting's menu opens" eventually open_meeting_menu
check "the menu exports the transcript" eventually choose_menu_item 'Export transcript'
check "the page says where the transcript went" \
  eventually page_says "Transcript saved to $TAVREL_TEST_DOWNLOADS/"
check "the saved file holds the words" bash -c 'grep -qi "report" "$1"/*.txt' _ "$TAVREL_TEST_DOWNLOADS"
finish_app_test
