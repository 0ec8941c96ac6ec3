#include "service/auth/tokens.h"
#include "service/meetings/meeting_participants.h"
#include "service/meetings/quoted_answer.h"
#include "service/meetings/recording_record.h"
#include "service/meetings/recording_routes.h"
#include "service/projects/project_access.h"

namespace tavrel::service {

namespace {

constexpr std::size_t longestDisplayName = 100;

// The meeting whose link is on with this token, while its project and every project above it
// are live; anything else is a dead link. Every share route finds its meeting here.
Recording sharedMeeting(ServiceContext& context, const std::string& token) {
  auto recording = context.recordings.findByShareToken(token);
  if (!recording || !recording->shareEnabled ||
      !projectIsLive(context.database, recording->projectId)) {
    throw ApiError(404, "share_not_found");
  }
  return *recording;
}

// The guest the call's "guest_key" names in this meeting, if any.
std::optional<MeetingParticipant> callingGuest(ServiceContext& context, const Call& call,
                                               const Recording& recording) {
  const std::string key = call.queryOr("guest_key");
  if (key.empty()) return std::nullopt;
  return context.participants.findByGuestKey(recording.id, secretHash(key));
}

ApiError blocked() {
  return ApiError(403, json{{"code", "participant_blocked"}});
}

// Only guests the host accepted read the meeting's content.
bool isAccepted(const std::optional<MeetingParticipant>& guest) {
  return guest && guest->status == "accepted";
}

void requireAcceptedGuest(ServiceContext& context, const Call& call, const Recording& recording) {
  const auto guest = callingGuest(context, call, recording);
  if (guest && guest->status == "block") throw blocked();
  if (!isAccepted(guest)) throw ApiError(403, "participant_not_accepted");
}

bool isFinished(const Recording& recording) {
  return hasEnded(recording.status);
}

// What anyone holding the link reads; the summary's fields only for a guest the host accepted,
// as its own route does.
json shareInformation(const Recording& recording, const std::optional<MeetingParticipant>& guest) {
  const json record = recordingJson(recording, {}, 0);
  json information = {{"recording_id", recording.id},
                      {"live_source", recording.settings.value("live_source", json())},
                      {"has_conference_transcript", false},
                      {"participant", nullptr}};
  for (const char* key : {"status", "scheduled", "meeting_mode", "audio_source_mode",
                          "duration_seconds", "live_owner_connected"}) {
    information[key] = record[key];
  }
  if (isAccepted(guest)) {
    for (const char* key : {"meeting_summary", "meeting_summary_language", "last_summary_at"}) {
      information[key] = record[key];
    }
  }
  if (guest) {
    information["participant"] = {
        {"id", guest->id}, {"status", guest->status}, {"display_name", guest->displayName}};
  }
  return information;
}

// A returning guest keeps its key and the host's answer; anyone else gets a new key, and waits
// for the host unless the link lets guests straight in.
json join(ServiceContext& context, const Recording& recording, const json& body) {
  const std::string displayName = requireTextUpTo(body, "display_name", longestDisplayName);
  if (const auto key = optionalText(body, "guest_key")) {
    if (auto known = context.participants.findByGuestKey(recording.id, secretHash(*key))) {
      if (known->status == "block") throw blocked();
      known->displayName = displayName;
      context.participants.update(*known);
      return {{"guest_key", *key}, {"participant", guestJson(*known)}};
    }
  }
  if (isFinished(recording)) throw ApiError(409, "This shared meeting is no longer live.");
  const std::string key = newSecret();
  MeetingParticipant guest;
  guest.recordingId = recording.id;
  guest.displayName = displayName;
  guest.status = recording.shareAutoAccept ? "accepted" : "pending";
  context.participants.add(guest, secretHash(key));
  return {{"guest_key", key}, {"participant", guestJson(guest)}};
}

}  // namespace

void addSharedMeetingRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/recordings/share/{share_token}", Access::open, [&context](Call& call) {
    const Recording recording = sharedMeeting(context, call.param("share_token"));
    return Reply{200, shareInformation(recording, callingGuest(context, call, recording))};
  });
  router.add("POST", "/api/v1/recordings/share/{share_token}/join", Access::open,
             [&context](Call& call) {
               const Recording recording = sharedMeeting(context, call.param("share_token"));
               return Reply{200, join(context, recording, call.body())};
             });
  // The stored summary in its own language: nothing here translates, so a guest asking for
  // another language reads it untranslated.
  router.add("GET", "/api/v1/recordings/share/{share_token}/summary", Access::open,
             [&context](Call& call) {
               const Recording recording = sharedMeeting(context, call.param("share_token"));
               requireAcceptedGuest(context, call, recording);
               const json& summary = recording.summary;
               const bool has = summary.is_object();
               return Reply{200,
                            {{"text", has ? summary.value("text", "") : ""},
                             {"language", has ? summary.value("language", json()) : json()},
                             {"updated_at", has ? summary.value("updated_at", json()) : json()}}};
             });
  router.add("POST", "/api/v1/recordings/share/{share_token}/chat", Access::open,
             [&context](Call& call) {
               const Recording recording = sharedMeeting(context, call.param("share_token"));
               requireAcceptedGuest(context, call, recording);
               const std::string message = requireText(call.body(), "message");
               return Reply{200, {{"answer", quotedAnswer(context, recording, message)}}};
             });
}

}  // namespace tavrel::service
