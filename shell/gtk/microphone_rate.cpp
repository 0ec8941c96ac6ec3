/*
 * Injects a script that wraps getUserMedia, so {audio: true} goes on as {audio: {sampleRate:
 * {ideal: 48000}}}. Audio that is false, absent or already names a sampleRate passes unchanged.
 */
#include "shell/gtk/microphone_rate.h"

namespace tavrel::shell::gtk {
namespace {

// Patches the prototype: navigator.mediaDevices may not exist yet when a document starts.
constexpr char script[] = R"((() => {
  const devices = globalThis.MediaDevices?.prototype;
  if (!devices?.getUserMedia) return;
  const open = devices.getUserMedia;
  const rate = { sampleRate: { ideal: 48000 } };
  const withRate = (audio) =>
    audio === true ? rate
    : audio && typeof audio === "object" && !("sampleRate" in audio) ? { ...audio, ...rate }
    : audio;
  devices.getUserMedia = function (constraints) {
    return open.call(this, constraints && typeof constraints === "object" && "audio" in constraints
      ? { ...constraints, audio: withRate(constraints.audio) }
      : constraints);
  };
})();)";

}  // namespace

void askMicrophonesForARate(WebKitUserContentManager* scripts) {
  // Document start puts the wrapper in place before the page's own scripts can call getUserMedia,
  // and all frames covers embedded documents.
  WebKitUserScript* userScript =
      webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(scripts, userScript);
  // The manager keeps its own reference.
  webkit_user_script_unref(userScript);
}

}  // namespace tavrel::shell::gtk
