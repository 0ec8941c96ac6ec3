#include "service/stream/live_meeting.h"

#include <cmath>
#include <stdexcept>

#include "base/log.h"
#include "service/meetings/meeting_lifecycle.h"
#include "service/recognition/audio_format.h"
#include "service/recognition/recognised_languages.h"
#include "service/storage/database.h"
#include "service/stream/close_codes.h"

namespace tavrel::service {

using nlohmann::json;

namespace {

constexpr const char* meetingInProgress =
    "You already have a meeting in progress. End that meeting before starting or resuming "
    "another one. You can still create meetings ahead.";
constexpr const char* heldElsewhere =
    "This meeting is already being recorded on another device or tab.";
// Audio is written to disk about once a second, so a crash loses at most that much.
constexpr std::int64_t flushEverySamples = recognition::sampleRate;

// The languages recognition cannot serve, joined for a message; empty when it serves them all.
std::string unservedLanguages(const std::vector<std::string>& languages) {
  std::string unserved;
  for (const auto& language : languages) {
    if (recognition::recognises(language)) continue;
    unserved += (unserved.empty() ? "" : ", ") + language;
  }
  return unserved;
}

bool wantsRecognition(const std::vector<std::string>& languages) {
  if (languages.empty()) return true;
  for (const auto& language : languages) {
    if (recognition::recognises(language)) return true;
  }
  return false;
}

}  // namespace

LiveMeeting::LiveMeeting(LiveContext& context, std::string recordingId,
                         std::function<void()> onFinished)
    : context(context),
      recordingId(std::move(recordingId)),
      onFinished(std::move(onFinished)),
      graceTimer(context.io),
      inactivityTimer(context.io) {}

LiveMeeting::~LiveMeeting() = default;

void refuseEndedMeeting(SocketSession& socket) {
  socket.sendText(errorFrame(0, "This meeting has already ended.").dump());
  socket.close(closeRefused, "meeting ended");
}

bool refuseSecondLiveMeeting(const ServiceContext& service, SocketSession& socket,
                             const std::string& accountId, const std::string& exceptId) {
  if (!otherLiveMeeting(service, accountId, exceptId)) return false;
  socket.sendText(errorFrame(601, meetingInProgress).dump());
  socket.close(closeRefused, "another meeting in progress");
  return true;
}

JoinResult LiveMeeting::joinOwner(const OwnerJoin& join, std::string& newSessionId) {
  std::lock_guard lock(mutex);
  if (finished) return JoinResult::gone;
  auto recording = context.service.recordings.find(recordingId);
  if (!recording || recording->projectId != join.projectId) {
    join.socket->close(closeForbidden, "meeting not found or access denied");
    return JoinResult::refused;
  }
  // Only a meeting nobody holds reopens; one ended under a live socket (a forced end) stays ended.
  const bool reopening = !live && join.resumed && mayReopen(*recording, join.account.id);
  if (!isOpen(recording->status) && !reopening) {
    refuseEndedMeeting(*join.socket);
    return JoinResult::refused;
  }
  if (!reopening && meetingOperator(*recording) != join.account.id) {
    join.socket->close(closeForbidden, "another user records this meeting");
    return JoinResult::refused;
  }
  if (refuseSecondLiveMeeting(context.service, *join.socket, join.account.id, recordingId)) {
    return JoinResult::refused;
  }
  if (!clientId.empty() && join.clientId != clientId && !join.takeover) {
    join.socket->sendText(errorFrame(602, heldElsewhere).dump());
    join.socket->close(closeRefused, "meeting held by another tab");
    return JoinResult::refused;
  }
  if (owner) {
    if (join.clientId != clientId) {
      owner->sendText(json{
          {"type", "superseded"}, {"recording_id", recordingId}, {"live_session_id", liveSessionId}}
                          .dump());
      owner->close(closeNormal, "superseded");
    } else {
      owner->close(closeNormal, "replaced by a newer connection");
    }
    endAudio();
  }
  ++graceGeneration;
  graceTimer.cancel();
  live = true;
  clientId = join.clientId;
  liveSessionId = newId();
  owner = join.socket;
  if (!paused) armInactivity();
  recognizing = wantsRecognition(join.speechLanguages);
  openAudioFile(*recording);
  goLive(context.service, recordingId,
         {liveSessionId, clientId, join.account.id, recording->audioFile, duration()});

  json segments = json::array();
  const auto count = context.service.recordings.segmentCount(recordingId);
  for (const auto& segment : context.service.recordings.segments(recordingId, 0, count)) {
    segments.push_back(storedSegmentJson(segment, scope()));
  }
  owner->sendText(json{
      {"type", "ready"},
      {"recording_id", recordingId},
      {"live_session_id", liveSessionId},
      {"attached", join.resumed},
      {"paused", paused},
      {"reconnect_grace_seconds", context.settings.reconnectGrace.count()},
      {"duration", duration()},
      {"segments", std::move(segments)},
      {"tts", nullptr},
      {"resume_trace",
       false}}.dump());
  if (const auto unserved = unservedLanguages(join.speechLanguages); !unserved.empty()) {
    owner->sendText(warningFrame("Speech recognition for " + unserved +
                                 " is unavailable here; the meeting's audio is still recorded.")
                        .dump());
  }
  sendViewers(ownerConnectionFrame());
  logLine("live: meeting " + recordingId + " owner joined, session " + liveSessionId);
  newSessionId = liveSessionId;
  return JoinResult::joined;
}

void LiveMeeting::ownerAudio(const std::string& sessionId, std::span<const int16_t> audio) {
  std::lock_guard lock(mutex);
  if (finished || !owner || sessionId != liveSessionId || paused || stopping) return;
  // The meeting clock and the file take only what the allowance grants.
  const AudioGrant grant =
      audioAllowance.take(static_cast<std::int64_t>(audio.size()), AudioAllowance::Clock::now());
  if (grant.dropsBegin) {
    logLine("live: meeting " + recordingId +
            " gets audio faster than real time; the excess is dropped");
    owner->sendText(warningFrame("Audio ahead of real time was dropped: a meeting takes at most "
                                 "about a minute of held-back audio at once.")
                        .dump());
  }
  audio = audio.first(static_cast<std::size_t>(grant.samples));
  if (audio.empty()) return;
  const double start = duration();
  if (audioFile) {
    try {
      audioFile->append(audio);
      if (samples + static_cast<std::int64_t>(audio.size()) - flushedSamples >= flushEverySamples) {
        audioFile->flush();
        flushedSamples = samples + static_cast<std::int64_t>(audio.size());
      }
    } catch (const std::exception& error) {
      audioFileFailed(error);
    }
  }
  samples += static_cast<std::int64_t>(audio.size());
  if (!recognizing) return;
  if (!recognizer) startRecognizer();
  const bool queued = recognizer->feed(audio, start);
  if (!queued && !recognitionBehind) {
    owner->sendText(
        warningFrame("Speech recognition is behind: some audio will have no transcript.").dump());
  }
  recognitionBehind = !queued;
}

void LiveMeeting::ownerCommand(const std::string& sessionId, const std::string& type) {
  std::lock_guard lock(mutex);
  if (finished || !owner || sessionId != liveSessionId) return;
  if (type == "stop") {
    stop(std::nullopt);
    return;
  }
  if (stopping) return;
  const bool pause = type == "pause";
  if (pause && !paused) {
    endAudio();
    saveDuration();
  }
  // A paused meeting expects no transcript; recording starts the wait again.
  if (pause) {
    disarmInactivity();
  } else if (paused) {
    armInactivity();
  }
  paused = pause;
  broadcast(recordingStateFrame(scope(), paused, duration()));
}

void LiveMeeting::ownerPublishedSummary(const std::string& sessionId, const json& frame) {
  std::lock_guard lock(mutex);
  if (finished || !owner || sessionId != liveSessionId) return;
  if (const auto update = summaryUpdateFrame(scope(), frame)) sendViewers(*update);
}

void LiveMeeting::ownerClosed(const std::string& sessionId) {
  std::lock_guard lock(mutex);
  if (finished || !owner || sessionId != liveSessionId) return;
  owner.reset();
  // The grace decides about a meeting without its owner.
  disarmInactivity();
  endAudio();
  saveDuration();
  sendViewers(ownerConnectionFrame());
  logLine("live: meeting " + recordingId + " lost its owner");
  if (!stopping) armGrace();
}

void LiveMeeting::awaitOwnerAfterRestart(const Recording& recording) {
  std::lock_guard lock(mutex);
  if (finished || live) return;
  live = true;
  clientId = recording.liveClientId.value_or("");
  // The audio file holds what was recorded up to its last flush; the stored length may be older.
  Recording stored = recording;
  openAudioFile(stored);
  logLine("live: meeting " + recordingId +
          " was live when the service stopped; waiting for its owner");
  armGrace();
}

std::string LiveMeeting::endOnRequest() {
  std::lock_guard lock(mutex);
  if (finished) return {};
  const std::string recordingTab = live ? clientId : std::string();
  stop(std::nullopt);
  return recordingTab;
}

void LiveMeeting::armGrace() {
  const auto generation = ++graceGeneration;
  graceTimer.expires_after(context.settings.reconnectGrace);
  graceTimer.async_wait([weak = weak_from_this(), generation](const boost::system::error_code&) {
    if (auto self = weak.lock()) self->graceExpired(generation);
  });
}

JoinResult LiveMeeting::joinViewer(std::uint64_t viewerId, std::shared_ptr<SocketSession> socket) {
  std::lock_guard lock(mutex);
  if (finished) return JoinResult::gone;
  const auto recording = context.service.recordings.find(recordingId);
  if (!recording) {
    socket->close(closeForbidden, "meeting not found or access denied");
    return JoinResult::refused;
  }
  json segments = json::array();
  const auto count = context.service.recordings.segmentCount(recordingId);
  for (const auto& segment : context.service.recordings.segments(recordingId, 0, count)) {
    segments.push_back(storedSegmentJson(segment, scope()));
  }
  json notes = json::array();
  for (const auto& note : context.service.recordings.notes(recordingId))
    notes.push_back(noteJson(note));
  socket->sendText(
      json{{"type", "ready"},
           {"recording_id", recordingId},
           {"live_session_id", liveSessionId.empty() ? json(nullptr) : json(liveSessionId)},
           {"meeting", nullptr},
           {"segments", std::move(segments)},
           {"participants", json::array()},
           {"notes", std::move(notes)},
           {"recording_state", recordingStateName(paused)},
           {"duration", live ? duration() : recording->durationSeconds},
           {"live_owner_connected", owner != nullptr},
           {"scheduled", recording->status == MeetingStatus::pending}}
          .dump());
  if (!isOpen(recording->status)) {
    socket->sendText(doneFrame(*recording).dump());
    socket->close(closeNormal, "meeting ended");
    if (!live && viewers.empty()) retire();
    return JoinResult::refused;
  }
  viewers[viewerId] = std::move(socket);
  return JoinResult::joined;
}

void LiveMeeting::viewerClosed(std::uint64_t viewerId) {
  std::lock_guard lock(mutex);
  viewers.erase(viewerId);
  if (!finished && !live && viewers.empty()) retire();
}

void LiveMeeting::addNote(const Account& author, const std::string& content,
                          std::optional<double> elapsedSeconds) {
  std::lock_guard lock(mutex);
  RecordingNote note;
  note.recordingId = recordingId;
  note.authorId = author.id;
  note.content = content;
  note.elapsedSeconds = elapsedSeconds;
  context.service.recordings.addNote(note);
  broadcast({{"type", "note_created"}, {"recording_id", recordingId}, {"note", noteJson(note)}});
}

void LiveMeeting::recognized(const recognition::RecognizedText& text) {
  std::lock_guard lock(mutex);
  if (finished || !recognizer) return;
  if (openSegmentId.empty()) openSegmentId = newId();
  const std::string segmentId = openSegmentId;
  const std::string createdAt = nowText();
  if (text.isFinal) {
    openSegmentId.clear();
    if (owner && !paused && !stopping) armInactivity();
    TranscriptSegment segment;
    segment.segmentId = segmentId;
    segment.text = text.text;
    segment.start = text.start;
    segment.end = text.end;
    segment.language = "en";
    segment.createdAt = createdAt;
    try {
      context.service.recordings.saveSegment(recordingId, segment);
    } catch (const std::exception& error) {
      logLine("live: meeting " + recordingId + " could not save a segment: " + error.what());
      if (owner) owner->sendText(warningFrame("A transcript line could not be saved.").dump());
    }
  }
  broadcast(textFrame(text, segmentId, createdAt, scope()));
}

void LiveMeeting::recognitionFailed(const std::string& message) {
  std::lock_guard lock(mutex);
  logLine("live: meeting " + recordingId + " speech recognition failed: " + message);
  if (recognitionWarned || !owner) return;
  recognitionWarned = true;
  owner->sendText(warningFrame("Speech recognition is unavailable: " + message).dump());
}

void LiveMeeting::recognitionEnded() {
  // Declared before the lock, so the stream is destroyed after it is released.
  std::unique_ptr<recognition::RecognitionStream> ended;
  std::lock_guard lock(mutex);
  ended = std::move(recognizer);
  finishIfDone();
}

void LiveMeeting::graceExpired(std::uint64_t generation) {
  std::lock_guard lock(mutex);
  if (finished || owner || generation != graceGeneration) return;
  logLine("live: meeting " + recordingId + " ended: its owner did not come back");
  stop("owner_disconnected");
}

void LiveMeeting::armInactivity() {
  const auto generation = ++inactivityGeneration;
  inactivityTimer.expires_after(context.settings.transcriptInactivity);
  inactivityTimer.async_wait(
      [weak = weak_from_this(), generation](const boost::system::error_code&) {
        if (auto self = weak.lock()) self->inactivityExpired(generation);
      });
}

void LiveMeeting::disarmInactivity() {
  ++inactivityGeneration;
  inactivityTimer.cancel();
}

void LiveMeeting::inactivityExpired(std::uint64_t generation) {
  std::lock_guard lock(mutex);
  if (finished || stopping || paused || !owner || generation != inactivityGeneration) return;
  logLine("live: meeting " + recordingId + " ended: no new transcript");
  stop("transcript_inactivity");
}

FrameScope LiveMeeting::scope() const {
  return {recordingId, liveSessionId};
}

double LiveMeeting::duration() const {
  return static_cast<double>(samples) / recognition::sampleRate;
}

void LiveMeeting::broadcast(const json& frame) {
  const std::string text = frame.dump();
  if (owner) owner->sendText(text);
  for (const auto& [id, viewer] : viewers) viewer->sendText(text);
}

void LiveMeeting::sendViewers(const json& frame) {
  const std::string text = frame.dump();
  for (const auto& [id, viewer] : viewers) viewer->sendText(text);
}

json LiveMeeting::ownerConnectionFrame() const {
  return {{"type", "owner_connection"},
          {"recording_id", recordingId},
          {"live_owner_connected", owner != nullptr},
          {"live_session_id", liveSessionId},
          {"recording_state", recordingStateName(paused)},
          {"duration", duration()},
          {"scheduled", false}};
}

void LiveMeeting::openAudioFile(Recording& recording) {
  if (audioFile) return;
  const std::string name = "recordings/" + recordingId + ".wav";
  recording.audioFile = name;
  try {
    const auto path = context.service.dataFolder / name;
    std::filesystem::create_directories(path.parent_path());
    audioFile = std::make_unique<recognition::WavWriter>(path);
    samples = audioFile->samples();
  } catch (const std::exception& error) {
    audioFileFailed(error);
    samples = std::llround(recording.durationSeconds * recognition::sampleRate);
  }
  flushedSamples = samples;
}

void LiveMeeting::audioFileFailed(const std::exception& error) {
  logLine("live: meeting " + recordingId + " cannot store its audio: " + error.what());
  audioFile.reset();
  if (owner) owner->sendText(warningFrame("The meeting's audio cannot be stored.").dump());
}

void LiveMeeting::flushAudio() {
  if (!audioFile || samples == flushedSamples) return;
  try {
    audioFile->flush();
    flushedSamples = samples;
  } catch (const std::exception& error) {
    audioFileFailed(error);
  }
}

void LiveMeeting::startRecognizer() {
  std::weak_ptr<LiveMeeting> weak = weak_from_this();
  recognition::RecognitionListener listener{
      .onText =
          [weak](const recognition::RecognizedText& text) {
            if (auto self = weak.lock()) self->recognized(text);
          },
      .onError =
          [weak](const std::string& message) {
            if (auto self = weak.lock()) self->recognitionFailed(message);
          },
      .onEnd =
          [weak] {
            if (auto self = weak.lock()) self->recognitionEnded();
          },
  };
  recognizer = std::make_unique<recognition::RecognitionStream>(
      context.recognitionPool, std::move(listener), context.settings.recognition);
  logLine("live: meeting " + recordingId + " started its speech recognition");
}

void LiveMeeting::endAudio() {
  // A pause or a lost owner ends what was being said and keeps the decoder for what follows;
  // only a stop finishes the stream.
  if (recognizer && !stopping) {
    recognizer->endUtterance();
  } else if (recognizer && !recognizerFinishing) {
    recognizerFinishing = true;
    recognizer->finish();
  }
  flushAudio();
}

void LiveMeeting::saveDuration() {
  context.service.recordings.change(recordingId, RecordingChange().durationSeconds(duration()));
}

void LiveMeeting::stop(std::optional<std::string> reason) {
  if (stopping) return;
  stopping = true;
  paused = true;
  autoFinalizedReason = std::move(reason);
  ++graceGeneration;
  graceTimer.cancel();
  disarmInactivity();
  endAudio();
  finishIfDone();
}

void LiveMeeting::finishIfDone() {
  if (!stopping || finished || recognizer) return;
  // A meeting ended over REST meanwhile keeps that end; its recorded length is still this one.
  if (live && !finishMeeting(context.service, recordingId, {autoFinalizedReason, duration()})) {
    saveDuration();
  }
  Recording recording = context.service.recordings.find(recordingId).value_or(Recording{});
  recording.id = recordingId;
  if (!hasEnded(recording.status)) recording.status = MeetingStatus::done;
  if (audioFile) {
    try {
      audioFile->close();
    } catch (const std::exception& error) {
      logLine("live: meeting " + recordingId + " cannot close its audio: " + error.what());
    }
  }
  broadcast(doneFrame(recording));
  if (owner) owner->close(closeNormal, "meeting ended");
  for (const auto& [id, viewer] : viewers) viewer->close(closeNormal, "meeting ended");
  owner.reset();
  viewers.clear();
  logLine("live: meeting " + recordingId + " done");
  retire();
}

void LiveMeeting::retire() {
  finished = true;
  graceTimer.cancel();
  inactivityTimer.cancel();
  onFinished();
}

}  // namespace tavrel::service
