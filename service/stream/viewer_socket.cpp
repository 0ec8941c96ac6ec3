#include "service/stream/viewer_socket.h"

#include "service/meetings/meeting_access.h"
#include "service/stream/close_codes.h"
#include "service/stream/live_socket_listener.h"

namespace tavrel::service {

namespace {

class ViewerListener final : public LiveSocketListener {
 public:
  ViewerListener(const ServiceContext& service, std::shared_ptr<SocketSession> socket,
                 std::uint64_t viewerId)
      : LiveSocketListener(service, std::move(socket)), viewerId(viewerId) {}

 private:
  // Viewers only follow; every other command is the owner's.
  void onFrame(LiveMeeting&, const std::string&, const nlohmann::json&) override {}
  void onAudio(LiveMeeting&, std::string_view) override {}
  void onEnd(LiveMeeting& meeting) override { meeting.viewerClosed(viewerId); }

  const std::uint64_t viewerId;
};

}  // namespace

void acceptViewerSocket(LiveContext& context, LiveRegistry& registry, std::uint64_t viewerId,
                        std::shared_ptr<SocketSession> socket, const std::string& recordingId,
                        const std::map<std::string, std::string>& query) {
  const auto listener = std::make_shared<ViewerListener>(context.service, socket, viewerId);
  socket->start(listener);
  const auto found = query.find("token");
  const std::string token = found == query.end() ? std::string() : found->second;
  const auto account = authenticateSocket(context.service, *socket, token);
  if (!account) return;
  const auto recording = context.service.recordings.find(recordingId);
  if (!recording || !meetingAccess(context.service, *recording, *account)) {
    socket->close(closeForbidden, "meeting not found or access denied");
    return;
  }
  for (;;) {
    const auto meeting = registry.open(recordingId);
    switch (meeting->joinViewer(viewerId, socket)) {
      case JoinResult::joined:
        listener->join(meeting, *account, token);
        registry.watch(listener);
        return;
      case JoinResult::refused:
        return;
      case JoinResult::gone:
        continue;
    }
  }
}

}  // namespace tavrel::service
