/*
 * Lets people in a meeting list its participants and lets its managers answer a guest. An answer
 * is a word from the client that the table turns into the stored status. The handlers hold a
 * reference to the context, which must outlive the router.
 */
#include <array>
#include <utility>

#include "service/meetings/meeting_access.h"
#include "service/meetings/meeting_participants.h"
#include "service/meetings/recording_routes.h"

namespace tavrel::service {

namespace {

// What the host may answer a guest, and the status each answer gives.
constexpr std::array<std::pair<const char*, const char*>, 3> answers = {{
    {"accept", "accepted"},
    {"reject", "rejected"},
    {"block", "block"},
}};

// A missing action equals no name in the table, so it ends in the same error as an unknown one.
std::string statusFor(const json& body) {
  const auto action = optionalText(body, "action");
  for (const auto& [name, status] : answers) {
    if (action == name) return status;
  }
  throw invalidField("action", "action must be accept, reject or block");
}

}  // namespace

void addParticipantRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/recordings/{recording_id}/participants", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, participantList(context, access.recording)};
             });
  // Only those who may manage the meeting let guests in or keep them out.
  router.add("PATCH", "/api/v1/recordings/{recording_id}/participants/{participant_id}",
             Access::signedIn, [&context](Call& call) {
               const auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               // The search is bound to the meeting just checked, so a guest id from another
               // meeting gives 404.
               auto participant =
                   context.participants.find(access.recording.id, call.param("participant_id"));
               if (!participant) throw ApiError(404, "participant_not_found");
               // The status is settled before the write, so a wrong action leaves the stored guest
               // unchanged.
               participant->status = statusFor(call.body());
               context.participants.update(*participant);
               return Reply{200, guestJson(*participant)};
             });
}

}  // namespace tavrel::service
