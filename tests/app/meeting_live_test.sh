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
source "$(dirname "$0")/meeting_steps.sh"

start_local_service "owner@test.local:owner-password" || exit 1
sign_in_service owner@test.local owner-password
project=$(service_api POST /api/v1/projects '{"name":"Weekly"}' | json_field id)
meeting=$(service_api POST /api/v1/recordings '{"project_id":"'"$project"'","name":"Planning","live_meeting":true,"speech_languages":["en"]}' | json_field id)
check "a meeting waits in a project" test -n "$meeting"

start_webdriver
check "a WebDriver session drives the app" start_app_session
check "signing in opens the dashboard" sign_in_app owner@test.local owner-password
# What the creation form leaves behind for a meeting that starts at once.
run_script 'localStorage.setItem(\"tavrel.meetingSetup.'"$meeting"'\", JSON.stringify({savedAt: Date.now(), autoStart: true, audioSourceMode: \"input_only\", speechLanguages: [\"en\"], enableTranslation: false, translationMode: \"one_way\", ttsEnabled: false}))' >/dev/null
at POST /url '{"url":"tavrel://app/recordings/detail?id='"$meeting"'"}' >/dev/null

check "the meeting starts recording by itself" eventually page_says 'In meeting'
# This session has no ScreenCast portal, so the page is offered no screen picker (and with it no
# mixed audio mode).
no_screen_picker() { run_script 'return typeof navigator.mediaDevices.getDisplayMedia' | grep -q '"undefined"'; }
check "no screen picker is offered without a portal" no_screen_picker

speak_fixture
end_meeting "$meeting"
finish_app_test
