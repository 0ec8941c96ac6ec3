#include "service/stream/live_socket_listener.h"

#include "base/log.h"
#include "service/api/json_input.h"
#include "service/api/sessions.h"
#include "service/meetings/meeting_access.h"
#include "service/stream/close_codes.h"

namespace tavrel::service {

using nlohmann::json;

namespace {

// Longest note a socket may create, in bytes.
constexpr std::size_t maxNoteBytes = 20000;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

json roomCommandError(const std::string& message) {
  return {{"type", "room_command_error"}, {"message", message}};
}

}  // namespace

std::optional<Account> authenticateSocket(const ServiceContext& service, SocketSession& socket,
                                          const std::string& token) {
  auto account = token.empty() ? std::nullopt : accountForToken(service, token);
  if (!account) socket.close(closeInvalidToken, "token expired or invalid");
  return account;
}

void LiveSocketListener::join(const std::shared_ptr<LiveMeeting>& joined, const Account& user,
                              const std::string& signedInWith) {
  std::lock_guard lock(mutex);
  meeting = joined;
  account = user;
  token = signedInWith;
}

void LiveSocketListener::recheckAccess() {
  const auto live = meeting.lock();
  if (!live) return;
  std::string current;
  {
    std::lock_guard lock(mutex);
    current = token;
  }
  allowedUser(*live, current);
}

std::optional<Account> LiveSocketListener::allowedUser(const LiveMeeting& live,
                                                       const std::string& current) {
  const auto user = authenticateSocket(service, *socket, current);
  if (!user) return std::nullopt;
  const auto recording = service.recordings.find(live.id());
  if (!recording || !meetingAccess(service, *recording, *user)) {
    socket->close(closeForbidden, "meeting not found or access denied");
    return std::nullopt;
  }
  return user;
}

void LiveSocketListener::onText(std::string_view text) {
  withMeeting([&](LiveMeeting& live) { handleText(live, text); });
}

void LiveSocketListener::onBinary(std::string_view bytes) {
  withMeeting([&](LiveMeeting& live) { onAudio(live, bytes); });
}

void LiveSocketListener::onClosed(int) {
  withMeeting([&](LiveMeeting& live) { onEnd(live); });
}

void LiveSocketListener::handleText(LiveMeeting& live, std::string_view text) {
  const JsonInput input = parseJsonInput(text);
  if (input.fault == JsonInputFault::tooDeep) {
    // Not the frame itself: it may be megabytes, and it holds whatever the peer chose.
    logLine("live: a frame was ignored: its " + input.faultText());
    return;
  }
  const json& frame = input.value;
  if (!frame.is_object() || !frame.contains("type") || !frame["type"].is_string()) return;
  const std::string type = frame["type"];
  if (type == "ping") {
    socket->sendText(json{{"type", "pong"}}.dump());
  } else if (type == "auth_refresh") {
    const auto offered = frame.value("token", json()).is_string()
                             ? frame["token"].get<std::string>()
                             : std::string();
    const auto renewed = allowedUser(live, offered);
    if (!renewed) return;
    std::lock_guard lock(mutex);
    if (renewed->id != account->id) {
      socket->close(closeInvalidToken, "token of another user");
      return;
    }
    token = offered;
    socket->sendText(json{{"type", "auth_refreshed"}}.dump());
  } else if (type == "note_create") {
    createNote(live, frame);
  } else {
    onFrame(live, type, frame);
  }
}

void LiveSocketListener::createNote(LiveMeeting& live, const json& frame) {
  const json content = frame.value("content", json());
  const std::string text = content.is_string() ? trimmed(content.get<std::string>()) : "";
  if (text.empty() || text.size() > maxNoteBytes) {
    socket->sendText(roomCommandError("A note needs between 1 and 20000 characters.").dump());
    return;
  }
  std::string current;
  {
    std::lock_guard lock(mutex);
    current = token;
  }
  const auto author = allowedUser(live, current);
  if (!author) return;
  const json elapsed = frame.value("elapsed_seconds", json());
  live.addNote(*author, text,
               elapsed.is_number() ? std::optional<double>(elapsed.get<double>()) : std::nullopt);
}

template <typename Work>
void LiveSocketListener::withMeeting(Work&& work) {
  const auto live = meeting.lock();
  if (!live) return;
  try {
    work(*live);
  } catch (const std::exception& error) {
    logLine(std::string("live: a socket failed: ") + error.what());
    socket->close(closeInternalError, "internal error");
  }
}

}  // namespace tavrel::service
