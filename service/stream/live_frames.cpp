#include "service/stream/live_frames.h"

#include "service/storage/database.h"

namespace tavrel::service {

using nlohmann::json;

namespace {

// Recognition here is English only.
constexpr const char* recognisedLanguage = "en";

json nullWhenEmpty(const std::string& text) {
  return text.empty() ? json(nullptr) : json(text);
}

}  // namespace

json storedSegmentJson(const TranscriptSegment& segment, const FrameScope& scope) {
  return {{"id", segment.segmentId},
          {"segment_id", segment.segmentId},
          {"sequence", segment.sequence},
          {"speaker", segment.speaker},
          {"text", segment.text},
          {"start", segment.start},
          {"end", segment.end},
          {"created_at", segment.createdAt},
          {"recording_id", scope.recordingId},
          {"source_language", segment.language ? json(*segment.language) : json(nullptr)}};
}

json textFrame(const recognition::RecognizedText& text, const std::string& segmentId,
               const std::string& createdAt, const FrameScope& scope) {
  return {{"type", text.isFinal ? "segment" : "partial_segment"},
          {"id", segmentId},
          {"segment_id", segmentId},
          {"speaker", "Speaker 1"},
          {"text", text.text},
          {"start", text.start},
          {"end", text.end},
          {"created_at", createdAt},
          {"recording_id", scope.recordingId},
          {"live_session_id", nullWhenEmpty(scope.liveSessionId)},
          {"source_language", recognisedLanguage}};
}

json noteJson(const RecordingNote& note) {
  return {{"id", note.id},
          {"recording_id", note.recordingId},
          {"author_id", note.authorId},
          {"content", note.content},
          {"elapsed_seconds", note.elapsedSeconds ? json(*note.elapsedSeconds) : json(nullptr)},
          {"created_at", note.createdAt},
          {"updated_at", note.updatedAt}};
}

const char* recordingStateName(bool paused) {
  return paused ? "paused" : "recording";
}

json recordingStateFrame(const FrameScope& scope, bool paused, double duration) {
  return {{"type", "recording_state"},
          {"recording_id", scope.recordingId},
          {"live_session_id", nullWhenEmpty(scope.liveSessionId)},
          {"state", recordingStateName(paused)},
          {"duration", duration},
          {"created_at", nowText()}};
}

std::optional<json> summaryUpdateFrame(const FrameScope& scope, const json& published) {
  const json text = published.value("text", json());
  if (!text.is_string()) return std::nullopt;
  const auto textOrNull = [&](const char* name) {
    const json value = published.value(name, json());
    return value.is_string() ? value : json(nullptr);
  };
  return json{{"type", "summary_update"},
              {"recording_id", scope.recordingId},
              {"live_session_id", nullWhenEmpty(scope.liveSessionId)},
              {"text", text},
              {"language", textOrNull("language")},
              {"updated_at", textOrNull("updated_at")}};
}

json doneFrame(const Recording& recording) {
  return {{"type", "done"},
          {"recording_id", recording.id},
          {"status", statusText(recording.status)},
          {"error_code", recording.errorCode ? json(*recording.errorCode) : json(nullptr)},
          {"auto_finalized_reason",
           recording.autoFinalizedReason ? json(*recording.autoFinalizedReason) : json(nullptr)},
          {"duration", recording.durationSeconds}};
}

json errorFrame(int code, const std::string& message) {
  return {{"type", "error"},
          {"error_code", code > 0 ? json(code) : json(nullptr)},
          {"message", message}};
}

json warningFrame(const std::string& message) {
  return {{"type", "warning"}, {"error_code", nullptr}, {"message", message}};
}

}  // namespace tavrel::service
