#pragma once
// Who takes part in a meeting, as the meeting page and the share link's guests read it.

#include <nlohmann/json.hpp>

#include "service/api/context.h"

namespace tavrel::service {

/// One guest of the share link.
nlohmann::json guestJson(const MeetingParticipant& participant);

/// The creator, the live operator when someone else runs the meeting now, then the share link's
/// guests in order of asking.
nlohmann::json participantList(ServiceContext& context, const Recording& recording);

}  // namespace tavrel::service
