#pragma once
// One meeting while it is live or watched: its owner's socket, its viewers, its recognition and
// its audio file. Every call may come from any thread; one mutex orders them.

#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "service/recognition/recognition_stream.h"
#include "service/recognition/wav_writer.h"
#include "service/server/socket_session.h"
#include "service/storage/accounts.h"
#include "service/stream/audio_allowance.h"
#include "service/stream/live_context.h"
#include "service/stream/live_frames.h"

namespace tavrel::service {

/// What an owner socket asks for when it joins a meeting.
struct OwnerJoin {
  std::shared_ptr<SocketSession> socket;
  Account account;
  /// The project named in the socket's path.
  std::string projectId;
  /// The browser tab's id; the same tab may come back after a drop.
  std::string clientId;
  /// Moves the meeting from another tab to this one.
  bool takeover = false;
  /// The socket named an existing meeting (resume_recording_id).
  bool resumed = false;
  /// The spoken languages the owner chose; empty means English.
  std::vector<std::string> speechLanguages;
};

/// How a join ended.
enum class JoinResult {
  /// The socket got its ready frame.
  joined,
  /// The socket was refused with a frame or close code of its own.
  refused,
  /// The meeting finished meanwhile: look it up again.
  gone,
};

/// One live meeting a user: when `accountId` has a live meeting other than `exceptId`, refuses
/// `socket` with the error 601 and returns true.
bool refuseSecondLiveMeeting(const ServiceContext& service, SocketSession& socket,
                             const std::string& accountId, const std::string& exceptId);

/// Tells `socket` that its meeting has ended and closes it.
void refuseEndedMeeting(SocketSession& socket);

/// A live meeting. Sockets hold it weakly; the registry holds it until it finishes.
class LiveMeeting : public std::enable_shared_from_this<LiveMeeting> {
 public:
  /// `onFinished` runs once, under the meeting's lock, when the meeting leaves the registry.
  LiveMeeting(LiveContext& context, std::string recordingId, std::function<void()> onFinished);
  ~LiveMeeting();
  LiveMeeting(const LiveMeeting&) = delete;
  LiveMeeting& operator=(const LiveMeeting&) = delete;

  /// Makes `join.socket` the owner, or refuses it; returns the new live session id on success.
  JoinResult joinOwner(const OwnerJoin& join, std::string& liveSessionId);
  /// Audio from the owner socket of `liveSessionId`: 16 kHz mono samples.
  void ownerAudio(const std::string& liveSessionId, std::span<const int16_t> samples);
  /// "pause", "resume" or "stop" from the owner socket of `liveSessionId`.
  void ownerCommand(const std::string& liveSessionId, const std::string& type);
  /// The owner of `liveSessionId` refreshed the live summary: viewers get it.
  void ownerPublishedSummary(const std::string& liveSessionId, const nlohmann::json& frame);
  /// The owner socket of `liveSessionId` closed.
  void ownerClosed(const std::string& liveSessionId);

  /// Adds a viewer socket and sends it the ready frame.
  JoinResult joinViewer(std::uint64_t viewerId, std::shared_ptr<SocketSession> socket);
  /// A viewer socket closed.
  void viewerClosed(std::uint64_t viewerId);

  /// The meeting was live when the service last stopped: its owner gets the reconnect grace to
  /// come back, after which it ends as for an owner who never returned.
  void awaitOwnerAfterRestart(const Recording& recording);
  /// The meeting was ended over REST: the owner and viewers get `done` and are closed. Returns the
  /// tab that was recording it, if any.
  std::string endOnRequest();
  /// The meeting's id.
  const std::string& id() const { return recordingId; }

  /// Stores a note and tells the owner and every viewer.
  void addNote(const Account& author, const std::string& content,
               std::optional<double> elapsedSeconds);

 private:
  void recognized(const recognition::RecognizedText& text);
  void recognitionFailed(const std::string& message);
  void recognitionEnded();
  /// Starts the wait for a lost owner to come back.
  void armGrace();
  void graceExpired(std::uint64_t generation);
  /// Starts the wait for new transcript again; `disarmInactivity` stops it.
  void armInactivity();
  void disarmInactivity();
  void inactivityExpired(std::uint64_t generation);

  FrameScope scope() const;
  double duration() const;
  void broadcast(const nlohmann::json& frame);
  void sendViewers(const nlohmann::json& frame);
  nlohmann::json ownerConnectionFrame() const;
  void openAudioFile(Recording& recording);
  void audioFileFailed(const std::exception& error);
  void flushAudio();
  void startRecognizer();
  void endAudio();
  void saveDuration();
  void stop(std::optional<std::string> autoFinalizedReason);
  void finishIfDone();
  void retire();

  LiveContext& context;
  const std::string recordingId;
  std::function<void()> onFinished;

  std::mutex mutex;
  bool finished = false;
  /// An owner joined while this object lived: the meeting is live.
  bool live = false;
  bool paused = false;
  bool stopping = false;
  std::optional<std::string> autoFinalizedReason;
  /// Whether the owner's languages include English.
  bool recognizing = true;
  std::string clientId;
  std::string liveSessionId;
  std::shared_ptr<SocketSession> owner;
  std::map<std::uint64_t, std::shared_ptr<SocketSession>> viewers;

  std::unique_ptr<recognition::WavWriter> audioFile;
  /// The meeting clock: samples received over the meeting's life (its WAV file's length).
  std::int64_t samples = 0;
  std::int64_t flushedSamples = 0;
  /// Owner audio beyond real time and a held-back minute is dropped; it outlives reconnects.
  AudioAllowance audioAllowance{AudioAllowance::Clock::now()};
  /// The meeting's one recognition stream (and decoder), opened with its first audio and kept
  /// across pauses and reconnects; finished only when the meeting stops, then reset when it has
  /// delivered its last final. Destroyed only outside the lock: its destructor waits for its
  /// listener, which may be waiting for the lock.
  std::unique_ptr<recognition::RecognitionStream> recognizer;
  bool recognizerFinishing = false;
  /// The id the open utterance's partials carry, and its final will.
  std::string openSegmentId;
  bool recognitionWarned = false;
  /// Decoding is behind and audio goes untranscribed; the owner was told.
  bool recognitionBehind = false;

  boost::asio::steady_timer graceTimer;
  std::uint64_t graceGeneration = 0;
  boost::asio::steady_timer inactivityTimer;
  std::uint64_t inactivityGeneration = 0;
};

}  // namespace tavrel::service
