#include "service/stream/live_sockets.h"

#include "base/log.h"
#include "service/api/call.h"
#include "service/stream/close_codes.h"
#include "service/stream/owner_socket.h"
#include "service/stream/viewer_socket.h"

namespace tavrel::service {

namespace {

constexpr std::string_view ownerPrefix = "/api/v1/ws/live/";
constexpr std::string_view viewerPrefix = "/api/v1/ws/recordings/";
constexpr std::string_view viewerSuffix = "/viewer";

// The one path segment between `prefix` and `suffix`, or empty when `path` has another shape.
std::string segmentBetween(std::string_view path, std::string_view prefix,
                           std::string_view suffix) {
  if (!path.starts_with(prefix) || !path.ends_with(suffix)) return {};
  if (path.size() <= prefix.size() + suffix.size()) return {};
  const auto segment = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  return segment.find('/') == std::string_view::npos ? std::string(segment) : std::string();
}

// Hears nothing: the socket is closed as soon as it opens.
class ClosingListener final : public SocketListener {
  void onText(std::string_view) override {}
  void onBinary(std::string_view) override {}
  void onClosed(int) override {}
};

}  // namespace

LiveSockets::LiveSockets(LiveContext given) : context(std::move(given)), registry(context) {
  context.service.meetingEndings.listen(
      [this](const std::string& recordingId) { registry.endOnRequest(recordingId); });
  context.service.accessChanges.listen([this] { registry.recheckAccess(); });
  registry.awaitOwnersAfterRestart();
}

void LiveSockets::accept(std::shared_ptr<SocketSession> socket, const http::Request& upgrade) {
  try {
    const auto query = parseQuery(upgrade.rawQuery);
    if (!query) {
      socket->start(std::make_shared<ClosingListener>());
      socket->close(closeInvalidPayload, "the query is not UTF-8 text");
    } else if (auto projectId = segmentBetween(upgrade.path, ownerPrefix, ""); !projectId.empty()) {
      acceptOwnerSocket(context, registry, socket, projectId, *query);
    } else if (auto recordingId = segmentBetween(upgrade.path, viewerPrefix, viewerSuffix);
               !recordingId.empty()) {
      acceptViewerSocket(context, registry, nextViewerId++, socket, recordingId, *query);
    } else {
      socket->start(std::make_shared<ClosingListener>());
      socket->close(closeNotFound, "no such socket");
    }
  } catch (const std::exception& error) {
    // The path only: the query holds the token.
    logLine("live: socket " + upgrade.path + " failed: " + error.what());
    if (socket) socket->close(closeInternalError, "internal error");
  }
}

}  // namespace tavrel::service
