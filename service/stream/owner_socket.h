#pragma once
// The meeting owner's socket, "/api/v1/ws/live/{project_id}": it streams the meeting's audio and
// commands it (pause, resume, stop).

#include <map>
#include <memory>
#include <string>

#include "service/server/socket_session.h"
#include "service/stream/live_registry.h"

namespace tavrel::service {

/// Checks the socket's token and project, creates or attaches its meeting, and makes it the
/// meeting's owner; a refused socket is told why and closed.
void acceptOwnerSocket(LiveContext& context, LiveRegistry& registry,
                       std::shared_ptr<SocketSession> socket, const std::string& projectId,
                       const std::map<std::string, std::string>& query);

}  // namespace tavrel::service
