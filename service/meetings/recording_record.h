#pragma once
// Meetings, transcript rows, notes and documents as the client reads them.

#include <nlohmann/json.hpp>
#include <string>

#include "service/meetings/recording_store.h"

namespace tavrel::service {

/// The meeting record. Translation is always reported unavailable: nothing on this machine can
/// translate. Speech languages other than English are listed as not recognised.
nlohmann::json recordingJson(const Recording& recording, const std::string& projectName,
                             long long transcriptCount);

/// One stored transcript row of `recording`.
nlohmann::json segmentJson(const Recording& recording, const TranscriptSegment& segment);

/// One note with its author's name.
nlohmann::json noteJson(const RecordingNote& note, const std::string& authorName);

/// One meeting document.
nlohmann::json documentJson(const RecordingDocument& document);

/// The speaker's display name from the meeting's `speaker_labels`, else the speaker.
std::string speakerLabel(const Recording& recording, const std::string& speaker);

}  // namespace tavrel::service
