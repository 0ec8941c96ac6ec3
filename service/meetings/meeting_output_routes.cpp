#include <map>

#include "service/mail/outbox.h"
#include "service/meetings/extractive_summary.h"
#include "service/meetings/meeting_access.h"
#include "service/meetings/quoted_answer.h"
#include "service/meetings/recording_record.h"
#include "service/meetings/recording_routes.h"
#include "service/recognition/recognised_languages.h"

namespace tavrel::service {

namespace {

constexpr std::size_t mostGuests = 50;
constexpr const char* senderAddress = "noreply@tavrel.local";
constexpr const char* appOrigin = "tavrel://app";

std::vector<TranscriptSegment> allSegments(ServiceContext& context, const Recording& recording) {
  return context.recordings.segments(recording.id, 0, std::numeric_limits<long long>::max());
}

// The language most segments were recognised in, else the first speech language chosen.
std::string transcriptLanguage(const Recording& recording,
                               const std::vector<TranscriptSegment>& segments) {
  std::map<std::string, int> counts;
  for (const auto& segment : segments) {
    if (segment.language && !segment.language->empty()) ++counts[*segment.language];
  }
  if (!counts.empty()) {
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }
  const json languages = recording.settings.value("speech_languages", json::array());
  if (languages.is_array() && !languages.empty() && languages[0].is_string()) {
    const std::string code = languages[0];
    return code.substr(0, code.find('-'));
  }
  return std::string(recognition::modelLanguage);
}

// Writes a fresh extractive summary when the transcript has grown since the last one.
json summarize(ServiceContext& context, Recording& recording) {
  const auto segments = allSegments(context, recording);
  const long long cursor = segments.empty() ? -1 : segments.back().sequence;
  const json& previous = recording.summary;
  if (previous.is_object() && previous.value("cursor_sequence", -1LL) == cursor) {
    json unchanged = previous;
    unchanged["generated"] = false;
    return unchanged;
  }
  std::vector<std::string> texts;
  for (const auto& segment : segments) texts.push_back(segment.text);
  const std::string text = extractiveSummary(texts);
  if (text.empty()) {
    return {{"text", previous.is_object() ? previous.value("text", "") : ""},
            {"language", transcriptLanguage(recording, segments)},
            {"cursor_sequence", previous.is_object() ? previous["cursor_sequence"] : json(nullptr)},
            {"updated_at", previous.is_object() ? previous["updated_at"] : json(nullptr)},
            {"generated", false}};
  }
  recording.summary = {{"text", text},
                       {"language", transcriptLanguage(recording, segments)},
                       {"cursor_sequence", cursor},
                       {"updated_at", nowText()},
                       {"extractive", true}};
  context.recordings.change(recording.id, RecordingChange().summary(recording.summary));
  json reply = recording.summary;
  reply["generated"] = true;
  return reply;
}

struct Guest {
  std::string address;
  std::string name;
};

std::vector<Guest> guestsOf(const json& body) {
  const auto list = body.find("guests");
  if (list == body.end() || !list->is_array() || list->empty()) {
    throw invalidField("guests", "guests must be a non-empty list");
  }
  if (list->size() > mostGuests) throw invalidField("guests", "at most 50 guests");
  std::vector<Guest> guests;
  for (const auto& entry : *list) {
    if (entry.is_string()) {
      guests.push_back({entry.get<std::string>(), {}});
    } else if (entry.is_object()) {
      guests.push_back(
          {optionalText(entry, "email").value_or(""), optionalText(entry, "name").value_or("")});
    } else {
      throw invalidField("guests", "each guest is an address or {email, name}");
    }
  }
  return guests;
}

// One .eml per guest in the outbox; a guest whose address is refused is listed as failed.
json mailGuests(ServiceContext& context, const Account& sender, const std::vector<Guest>& guests,
                const std::string& subject, const std::string& body) {
  json sent = json::array();
  json failed = json::array();
  json files = json::array();
  for (const auto& guest : guests) {
    if (!isMailAddress(guest.address)) {
      failed.push_back({{"email", guest.address}, {"reason", "invalid_address"}});
      continue;
    }
    const auto file =
        writeToOutbox(context.dataFolder,
                      {{sender.name, senderAddress}, {{guest.name, guest.address}}, subject, body});
    sent.push_back(guest.address);
    files.push_back(file.filename().string());
  }
  return {{"sent", sent},
          {"failed", failed},
          {"delivery", "outbox"},
          {"outbox_folder", (context.dataFolder / "outbox").string()},
          {"files", files}};
}

json shareState(const Recording& recording) {
  return {{"share_enabled", recording.shareEnabled},
          {"share_token", recording.shareEnabled ? json(*recording.shareToken) : json(nullptr)},
          {"share_auto_accept", recording.shareAutoAccept}};
}

void readAutoAccept(Recording& recording, const json& body) {
  const auto found = body.find("share_auto_accept");
  if (found == body.end() || found->is_null()) return;
  if (!found->is_boolean()) throw invalidField("share_auto_accept", "must be true or false");
  recording.shareAutoAccept = found->get<bool>();
}

void addSummaryRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("POST", "/api/v1/recordings/{recording_id}/summary/generate", Access::signedIn,
             [&context](Call& call) {
               auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, summarize(context, access.recording)};
             });
  router.add(
      "POST", "/api/v1/recordings/{recording_id}/summary/mail", Access::signedIn,
      [&context](Call& call) {
        auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        const auto guests = guestsOf(call.body());
        const json summary = summarize(context, access.recording);
        const std::string text = summary.value("text", "");
        return Reply{200, mailGuests(context, call.user(), guests,
                                     "Meeting summary: " + access.recording.name,
                                     text.empty() ? "The meeting has no transcript yet." : text)};
      });
  router.add("POST", "/api/v1/recordings/{recording_id}/chat", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               const std::string message = requireText(call.body(), "message");
               return Reply{200, {{"answer", quotedAnswer(context, access.recording, message)}}};
             });
}

void storeShare(ServiceContext& context, const Recording& recording) {
  context.recordings.change(recording.id,
                            RecordingChange().share(recording.shareToken, recording.shareEnabled,
                                                    recording.shareAutoAccept));
}

void addShareRoutes(ApiRouter& router, ServiceContext& context) {
  router.add(
      "POST", "/api/v1/recordings/{recording_id}/share", Access::signedIn, [&context](Call& call) {
        auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        Recording& recording = access.recording;
        readAutoAccept(recording, call.body());
        if (!recording.shareEnabled || !recording.shareToken) recording.shareToken = newId();
        recording.shareEnabled = true;
        storeShare(context, recording);
        return Reply{200, shareState(recording)};
      });
  router.add(
      "PATCH", "/api/v1/recordings/{recording_id}/share", Access::signedIn, [&context](Call& call) {
        auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        readAutoAccept(access.recording, call.body());
        storeShare(context, access.recording);
        return Reply{200, shareState(access.recording)};
      });
  // A disabled link is dropped, so enabling again gives a new address and old ones stay dead.
  router.add("DELETE", "/api/v1/recordings/{recording_id}/share", Access::signedIn,
             [&context](Call& call) {
               auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               access.recording.shareEnabled = false;
               access.recording.shareToken.reset();
               storeShare(context, access.recording);
               return Reply{200, shareState(access.recording)};
             });
  router.add(
      "POST", "/api/v1/recordings/{recording_id}/share/invite", Access::signedIn,
      [&context](Call& call) {
        const auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        const Recording& recording = access.recording;
        const json body = call.body();
        const auto token = optionalText(body, "share_token");
        if (!recording.shareEnabled || !token || *token != recording.shareToken) {
          throw ApiError(409, "share_changed");
        }
        const std::string link =
            std::string(appOrigin) + "/recordings/share/detail?token=" + *token;
        return Reply{
            200, mailGuests(context, call.user(), guestsOf(body), "Invitation: " + recording.name,
                            call.user().name + " invites you to the meeting \"" + recording.name +
                                "\".\n\nOpen it here: " + link + "\n")};
      });
}

}  // namespace

void addMeetingOutputRoutes(ApiRouter& router, ServiceContext& context) {
  addSummaryRoutes(router, context);
  addShareRoutes(router, context);
}

}  // namespace tavrel::service
