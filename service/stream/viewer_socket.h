#pragma once
// A viewer's socket, "/api/v1/ws/recordings/{recording_id}/viewer": it follows a meeting's
// transcript, notes and state.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "service/server/socket_session.h"
#include "service/stream/live_registry.h"

namespace tavrel::service {

/// Checks the socket's token and that the user may see the meeting, then sends it the meeting's
/// ready frame and its live frames from then on.
void acceptViewerSocket(LiveContext& context, LiveRegistry& registry, std::uint64_t viewerId,
                        std::shared_ptr<SocketSession> socket, const std::string& recordingId,
                        const std::map<std::string, std::string>& query);

}  // namespace tavrel::service
