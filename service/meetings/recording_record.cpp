#include "service/meetings/recording_record.h"

#include "service/recognition/recognised_languages.h"

namespace tavrel::service {

namespace {

using nlohmann::json;

json optionalJson(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

json setting(const Recording& recording, const char* name, json fallback) {
  const auto found = recording.settings.find(name);
  return found == recording.settings.end() || found->is_null() ? fallback : *found;
}

json summaryField(const Recording& recording, const char* name) {
  return recording.summary.is_object() ? recording.summary.value(name, json(nullptr))
                                       : json(nullptr);
}

json unrecognisedLanguages(const json& languages) {
  json unrecognised = json::array();
  if (!languages.is_array()) return unrecognised;
  for (const auto& language : languages) {
    if (!language.is_string()) continue;
    if (!recognition::recognises(language.get<std::string>())) unrecognised.push_back(language);
  }
  return unrecognised;
}

}  // namespace

json recordingJson(const Recording& recording, const std::string& projectName,
                   long long transcriptCount) {
  const bool live = recording.status == MeetingStatus::live && recording.liveSessionId.has_value();
  const json speechLanguages = setting(recording, "speech_languages", json::array());
  const json unrecognised = unrecognisedLanguages(speechLanguages);
  return {
      {"id", recording.id},
      {"project_id", recording.projectId},
      {"project_name", projectName},
      {"name", recording.name},
      {"status", statusText(recording.status)},
      {"scheduled", setting(recording, "scheduled", false)},
      {"meeting_mode", setting(recording, "meeting_mode", "owner_recording")},
      {"audio_source_mode", setting(recording, "audio_source_mode", "input_only")},
      {"audio_input_device_id", setting(recording, "audio_input_device_id", nullptr)},
      {"audio_input_device_label", setting(recording, "audio_input_device_label", nullptr)},
      {"created_by", recording.ownerId},
      {"live_operator_id", optionalJson(recording.liveOperatorId)},
      {"live_owner_active", live},
      {"live_owner_connected", live},
      {"live_owner_session_id", live ? optionalJson(recording.liveSessionId) : json(nullptr)},
      {"duration_seconds", recording.durationSeconds},
      {"duration", recording.durationSeconds},
      {"error_code", recording.errorCode ? json(*recording.errorCode) : json(nullptr)},
      {"error_message", nullptr},
      {"auto_finalized_reason", optionalJson(recording.autoFinalizedReason)},
      {"created_at", recording.createdAt},
      {"updated_at", recording.updatedAt},
      {"started_at", optionalJson(recording.startedAt)},
      {"ended_at", optionalJson(recording.endedAt)},
      {"speech_languages", speechLanguages},
      {"recognition_languages", recognition::recognisedLanguages},
      {"recognition_unavailable_languages", unrecognised},
      {"recognition_available",
       unrecognised.size() < speechLanguages.size() || speechLanguages.empty()},
      {"translation_available", false},
      {"enable_translation", false},
      {"deep_translation", false},
      {"tts_enabled", false},
      {"tts_voices", json::object()},
      {"stt_context", setting(recording, "stt_context", nullptr)},
      {"summary_language", setting(recording, "summary_language", nullptr)},
      {"auto_summary_enabled", setting(recording, "auto_summary_enabled", true)},
      {"speaker_labels", setting(recording, "speaker_labels", json::object())},
      {"allowed_member_ids", setting(recording, "allowed_member_ids", json::array())},
      {"meeting_summary", summaryField(recording, "text")},
      {"meeting_summary_language", summaryField(recording, "language")},
      {"meeting_summary_cursor_sequence", summaryField(recording, "cursor_sequence")},
      {"meeting_summary_cycle_started_at", nullptr},
      {"meeting_summary_reset_pending", false},
      {"last_summary_at", summaryField(recording, "updated_at")},
      {"share_enabled", recording.shareEnabled},
      {"share_token", recording.shareEnabled ? optionalJson(recording.shareToken) : json(nullptr)},
      {"share_auto_accept", recording.shareAutoAccept},
      {"transcript_count", transcriptCount},
  };
}

json segmentJson(const Recording& recording, const TranscriptSegment& segment) {
  return {{"id", segment.segmentId},
          {"sequence", segment.sequence},
          {"recording_id", recording.id},
          {"project_id", recording.projectId},
          {"start", segment.start},
          {"end", segment.end},
          {"speaker", segment.speaker},
          {"text", segment.text},
          {"language", optionalJson(segment.language)},
          {"is_important", segment.important},
          {"is_final", true},
          {"created_at", segment.createdAt}};
}

json noteJson(const RecordingNote& note, const std::string& authorName) {
  return {{"id", note.id},
          {"recording_id", note.recordingId},
          {"content", note.content},
          {"elapsed_seconds", note.elapsedSeconds ? json(*note.elapsedSeconds) : json(nullptr)},
          {"created_by", note.authorId},
          {"author_name", authorName},
          {"created_at", note.createdAt},
          {"updated_at", note.updatedAt}};
}

json documentJson(const RecordingDocument& document) {
  return {{"id", document.id},
          {"recording_id", document.recordingId},
          {"name", document.name},
          {"mime", document.mime},
          {"size_bytes", document.sizeBytes},
          {"ingestion_status", "done"},
          {"created_at", document.createdAt}};
}

std::string speakerLabel(const Recording& recording, const std::string& speaker) {
  const auto labels = recording.settings.find("speaker_labels");
  if (labels == recording.settings.end() || !labels->is_object()) return speaker;
  const auto label = labels->find(speaker);
  return label != labels->end() && label->is_string() && !label->get<std::string>().empty()
             ? label->get<std::string>()
             : speaker;
}

}  // namespace tavrel::service
