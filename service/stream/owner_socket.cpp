#include "service/stream/owner_socket.h"

#include <bit>
#include <cstring>
#include <vector>

#include "base/log.h"
#include "service/api/json_input.h"
#include "service/projects/project_access.h"
#include "service/recognition/audio_format.h"
#include "service/storage/database.h"
#include "service/stream/close_codes.h"
#include "service/stream/live_frames.h"
#include "service/stream/live_socket_listener.h"

namespace tavrel::service {

using nlohmann::json;

static_assert(std::endian::native == std::endian::little,
              "audio frames are little-endian samples, copied as they are");

namespace {

// The client may send up to a minute of held-back audio in one frame.
constexpr std::size_t maxAudioFrameBytes = 60 * recognition::sampleRate * sizeof(int16_t);

std::string queryValue(const std::map<std::string, std::string>& query, const std::string& name) {
  const auto found = query.find(name);
  return found == query.end() ? std::string() : found->second;
}

// The codes of the `speech_languages` JSON list; anything else reads as none.
std::vector<std::string> speechLanguages(const std::string& text) {
  std::vector<std::string> languages;
  const json list = parseJsonInput(text).value;
  if (!list.is_array()) return languages;
  for (const auto& item : list) {
    if (item.is_string() && !item.get<std::string>().empty()) languages.push_back(item);
  }
  return languages;
}

class OwnerListener final : public LiveSocketListener {
 public:
  using LiveSocketListener::LiveSocketListener;

  /// The live session this socket holds; set with `join`.
  std::string liveSessionId;

 private:
  void onFrame(LiveMeeting& meeting, const std::string& type, const json& frame) override {
    if (type == "pause" || type == "resume" || type == "stop") {
      meeting.ownerCommand(liveSessionId, type);
    } else if (type == "summary_updated") {
      meeting.ownerPublishedSummary(liveSessionId, frame);
    } else if (type == "audio_stats") {
      compareAudioStats(frame);
    }
  }

  void onAudio(LiveMeeting& meeting, std::string_view bytes) override {
    ++frames;
    byteCount += bytes.size();
    if (bytes.size() % sizeof(int16_t) != 0) {
      socket->sendText(
          warningFrame("Audio frame ignored: it must hold whole 16-bit samples.").dump());
      return;
    }
    if (bytes.size() > maxAudioFrameBytes) {
      socket->sendText(
          warningFrame("Audio frame ignored: it holds more than 60 seconds of audio.").dump());
      return;
    }
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    meeting.ownerAudio(liveSessionId, samples);
  }

  void onEnd(LiveMeeting& meeting) override { meeting.ownerClosed(liveSessionId); }

  // The client counts what it sent on this socket; frames arrive in order, so the counts agree
  // unless audio was lost on the way.
  void compareAudioStats(const json& frame) {
    const json sentFrames = frame.value("frames", json());
    const json sentBytes = frame.value("bytes", json());
    if (!sentFrames.is_number_integer() || !sentBytes.is_number_integer()) return;
    if (sentFrames.get<long long>() == frames && sentBytes.get<long long>() == byteCount) return;
    logLine("live: session " + liveSessionId + " sent " + sentFrames.dump() + " audio frames (" +
            sentBytes.dump() + " bytes), received " + std::to_string(frames) + " (" +
            std::to_string(byteCount) + " bytes)");
  }

  long long frames = 0;
  long long byteCount = 0;
};

std::string createRecording(LiveContext& context, const std::string& projectId,
                            const Account& account, const std::string& name,
                            const std::vector<std::string>& languages) {
  Recording recording;
  recording.projectId = projectId;
  recording.ownerId = account.id;
  recording.name = name.empty() ? "New Recording" : name;
  recording.settings = {{"speech_languages", languages}, {"live_meeting", true}};
  context.service.recordings.create(recording);
  return recording.id;
}

}  // namespace

void acceptOwnerSocket(LiveContext& context, LiveRegistry& registry,
                       std::shared_ptr<SocketSession> socket, const std::string& projectId,
                       const std::map<std::string, std::string>& query) {
  const auto listener = std::make_shared<OwnerListener>(context.service, socket);
  socket->start(listener);
  const auto account = authenticateSocket(context.service, *socket, queryValue(query, "token"));
  if (!account) return;
  if (!projectRole(context.service.database, projectId, account->id)) {
    socket->close(closeForbidden, "project not found or access denied");
    return;
  }
  OwnerJoin join;
  join.socket = socket;
  join.account = *account;
  join.projectId = projectId;
  join.clientId = queryValue(query, "client_id");
  if (join.clientId.empty()) join.clientId = newId();
  join.takeover = queryValue(query, "takeover") == "1";
  join.speechLanguages = speechLanguages(queryValue(query, "speech_languages"));
  std::string recordingId = queryValue(query, "resume_recording_id");
  join.resumed = !recordingId.empty();
  // Checked before the meeting is made, so a refusal leaves none behind; a resume is checked
  // when it joins, after the meeting's own checks.
  if (!join.resumed && refuseSecondLiveMeeting(context.service, *socket, account->id, {})) return;
  if (join.resumed && registry.endedUnder(recordingId, join.clientId)) {
    refuseEndedMeeting(*socket);
    return;
  }
  if (!join.resumed) {
    recordingId = createRecording(context, projectId, *account, queryValue(query, "name"),
                                  join.speechLanguages);
  }
  for (;;) {
    const auto meeting = registry.open(recordingId);
    switch (meeting->joinOwner(join, listener->liveSessionId)) {
      case JoinResult::joined:
        listener->join(meeting, *account, queryValue(query, "token"));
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
