#pragma once
// What the owner's and the viewers' sockets share: the token check, JSON frames, keep-alive,
// token renewal, notes, and failures that end the socket rather than the service.

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "service/api/context.h"
#include "service/server/socket_session.h"
#include "service/storage/accounts.h"
#include "service/stream/live_meeting.h"

namespace tavrel::service {

/// The account behind `token`, or none after closing `socket` with 4001.
std::optional<Account> authenticateSocket(const ServiceContext& service, SocketSession& socket,
                                          const std::string& token);

/// A live socket's listener. Until `join` it ignores everything. Then it answers "ping",
/// "auth_refresh" and "note_create" itself and hands other JSON objects with a text `type` to
/// `onFrame`; invalid JSON and frames without a type are ignored.
class LiveSocketListener : public SocketListener {
 public:
  LiveSocketListener(const ServiceContext& service, std::shared_ptr<SocketSession> socket)
      : service(service), socket(std::move(socket)) {}

  /// Binds the socket to its meeting, its user and the token it signed in with; call on the
  /// accepting thread, before any event.
  void join(const std::shared_ptr<LiveMeeting>& meeting, const Account& user,
            const std::string& token);

  /// Checks again that the socket's token is valid and its user may still follow the meeting;
  /// closes the socket (4001 or 4003) when not. Any thread.
  void recheckAccess();

  void onText(std::string_view text) final;
  void onBinary(std::string_view bytes) final;
  void onClosed(int code) final;

 protected:
  /// A frame of another type.
  virtual void onFrame(LiveMeeting& meeting, const std::string& type,
                       const nlohmann::json& frame) = 0;
  /// A binary frame.
  virtual void onAudio(LiveMeeting& meeting, std::string_view bytes) = 0;
  /// The socket ended.
  virtual void onEnd(LiveMeeting& meeting) = 0;

  const ServiceContext& service;
  const std::shared_ptr<SocketSession> socket;

 private:
  void handleText(LiveMeeting& meeting, std::string_view text);
  void createNote(LiveMeeting& meeting, const nlohmann::json& frame);
  /// The socket's user when `token` still signs them in and they may follow `meeting`; else
  /// closes the socket and gives none.
  std::optional<Account> allowedUser(const LiveMeeting& meeting, const std::string& token);
  /// Runs `work` with the meeting when the socket joined one that still exists; a failure is
  /// logged and closes the socket with 1011.
  template <typename Work>
  void withMeeting(Work&& work);

  std::weak_ptr<LiveMeeting> meeting;
  /// Guards `account` and `token`: access checks run on other threads than the socket's frames.
  std::mutex mutex;
  std::optional<Account> account;
  std::string token;
};

}  // namespace tavrel::service
