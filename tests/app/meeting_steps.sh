# shellcheck shell=bash
# Steps of the real-app meeting tests, which record from the desktop's microphone (a PulseAudio
# source that plays a tone until speak_fixture plays the service's speech fixture through it).
# Source it after helpers.sh, with $speech set to the fixture's path.

# The meeting page's final transcript rows, joined.
final_rows() { run_script 'return [...document.querySelectorAll(\"li[data-final=true]\")].map((row) => row.innerText).join(\" | \")'; }
heard_fixture() { final_rows | grep -qi 'report'; }

# Replaces the microphone's tone with the fixture's speech and checks the page shows its words.
speak_fixture() {
  pactl unload-module module-sine
  paplay --device=speaker "${speech:?set speech before speaking}"
  check "the transcript shows the spoken words" eventually heard_fixture
  echo "     heard: $(final_rows | sed -n 's/.*"value":"\(.*\)".*/\1/p')"
}

# Ends the meeting MEETING-ID from its page (the end dialog with no note and no guests) and checks
# the service kept the words.
end_meeting() {
  click_button 'End meeting' >/dev/null
  check "the end dialog ends the meeting" eventually click_button 'End meeting' '[role=dialog]'
  check "ending the meeting completes it" eventually page_says 'Completed'
  check "the service kept the words" stored_words "$1"
}
stored_words() { service_api GET "/api/v1/recordings/$1/detail" | grep -qi 'report'; }
