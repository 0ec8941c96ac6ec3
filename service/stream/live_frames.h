#pragma once
// The JSON frames the live sockets send, built in one place so the owner and the viewers see the
// same shapes.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/meetings/recording_store.h"
#include "service/recognition/recognized_text.h"

namespace tavrel::service {

/// Where a frame belongs: the meeting and its owner's current live session (empty: none yet).
struct FrameScope {
  std::string recordingId;
  std::string liveSessionId;
};

/// A stored final as the segment lists of ready frames carry it.
nlohmann::json storedSegmentJson(const TranscriptSegment& segment, const FrameScope& scope);
/// A "partial_segment" or "segment" frame for recognised text.
nlohmann::json textFrame(const recognition::RecognizedText& text, const std::string& segmentId,
                         const std::string& createdAt, const FrameScope& scope);
/// A note as "note_created" frames and ready frames carry it.
nlohmann::json noteJson(const RecordingNote& note);
/// "recording" or "paused".
const char* recordingStateName(bool paused);
/// A "recording_state" frame.
nlohmann::json recordingStateFrame(const FrameScope& scope, bool paused, double duration);
/// A "summary_update" frame passing the owner's live summary (its `text`, `language` and
/// `updated_at`) on to viewers; nullopt when `text` is not text.
std::optional<nlohmann::json> summaryUpdateFrame(const FrameScope& scope,
                                                 const nlohmann::json& published);
/// A "done" frame for a finished meeting.
nlohmann::json doneFrame(const Recording& recording);
/// An "error" frame; `code` 0 sends a null `error_code`.
nlohmann::json errorFrame(int code, const std::string& message);
/// A "warning" frame with a null `error_code`.
nlohmann::json warningFrame(const std::string& message);

}  // namespace tavrel::service
