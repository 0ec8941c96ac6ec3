#pragma once
// The meeting record with what it needs from elsewhere: the project's name and the transcript's
// length.

#include <nlohmann/json.hpp>

#include "service/api/context.h"

namespace tavrel::service {

/// The full meeting record the client reads.
nlohmann::json meetingReply(ServiceContext& context, const Recording& recording);

/// The same for a meeting read in a list, with what the list read beside it.
nlohmann::json meetingReply(const ListedMeeting& meeting);

}  // namespace tavrel::service
