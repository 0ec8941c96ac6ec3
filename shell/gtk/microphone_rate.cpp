#include "shell/gtk/microphone_rate.h"

namespace tavrel::shell::gtk {
namespace {

constexpr char script[] = R"((() => {
  const devices = navigator.mediaDevices;
  if (!devices?.getUserMedia) return;
  const open = devices.getUserMedia.bind(devices);
  const rate = { sampleRate: { ideal: 48000 } };
  const withRate = (audio) =>
    audio === true ? rate
    : audio && typeof audio === "object" && !("sampleRate" in audio) ? { ...audio, ...rate }
    : audio;
  devices.getUserMedia = (constraints) =>
    open(constraints && typeof constraints === "object" && "audio" in constraints
      ? { ...constraints, audio: withRate(constraints.audio) }
      : constraints);
})();)";

}  // namespace

void askMicrophonesForARate(WebKitWebView* view) {
  WebKitUserScript* userScript =
      webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view),
                                         userScript);
  webkit_user_script_unref(userScript);
}

}  // namespace tavrel::shell::gtk
