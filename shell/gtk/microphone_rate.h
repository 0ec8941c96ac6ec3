#pragma once
// Gives every microphone request of a web view's pages a sample rate to aim for: WebKitGTK over
// GStreamer 1.22 opens a microphone asked for without one at an unknown rate, and MediaRecorder
// then records nothing from it.

#include <webkit2/webkit2.h>

namespace tavrel::shell::gtk {

/// UI thread: makes `view`'s pages ask for 48 kHz, as an ideal only, when their getUserMedia
/// audio request names no sample rate.
void askMicrophonesForARate(WebKitWebView* view);

}  // namespace tavrel::shell::gtk
