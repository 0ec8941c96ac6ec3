/*
 * Turns the people of a meeting into JSON rows. Account holders are looked up by id and come
 * first, guests of the share link follow from the participant store, and both kinds share one
 * list.
 */
#include "service/meetings/meeting_participants.h"

namespace tavrel::service {

using nlohmann::json;

json guestJson(const MeetingParticipant& participant) {
  // A guest has no account, so user_id is null and no email key is given.
  return {{"id", participant.id},
          {"user_id", nullptr},
          {"display_name", participant.displayName},
          {"role", "guest"},
          {"status", participant.status},
          {"created_at", participant.createdAt},
          {"updated_at", participant.updatedAt}};
}

json participantList(ServiceContext& context, const Recording& recording) {
  json list = json::array();
  auto add = [&](const std::string& accountId, const char* role) {
    const auto account = context.accounts.findById(accountId);
    // An id without an account is skipped silently, so the first row need not be the host.
    if (!account) return;
    list.push_back({{"id", account->id},
                    {"user_id", account->id},
                    {"display_name", account->name},
                    {"email", account->email},
                    {"role", role},
                    {"status", "joined"}});
  };
  add(recording.ownerId, "host");
  if (recording.liveOperatorId && *recording.liveOperatorId != recording.ownerId) {
    add(*recording.liveOperatorId, "operator");
  }
  for (const auto& guest : context.participants.list(recording.id))
    list.push_back(guestJson(guest));
  return list;
}

}  // namespace tavrel::service
