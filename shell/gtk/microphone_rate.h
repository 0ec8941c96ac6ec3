#pragma once
// Gives every microphone request of the app's pages a sample rate to aim for: WebKitGTK over
// GStreamer 1.22 opens a microphone asked for without one at an unknown rate, and MediaRecorder
// then records nothing from it.

#include <webkit2/webkit2.h>

namespace tavrel::shell::gtk {

/// UI thread: makes the pages of views with `scripts` ask for 48 kHz, as an ideal only, when their
/// getUserMedia audio request names no sample rate.
void askMicrophonesForARate(WebKitUserContentManager* scripts);

}  // namespace tavrel::shell::gtk
