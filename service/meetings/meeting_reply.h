#pragma once
// The meeting record with what it needs from elsewhere: the project's name and the transcript's
// length.

#include <nlohmann/json.hpp>

#include "service/api/context.h"

namespace tavrel::service {

/// The full meeting record the client reads.
nlohmann::json meetingReply(ServiceContext& context, const Recording& recording);

}  // namespace tavrel::service
