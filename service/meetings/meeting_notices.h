#pragma once
// The bell-menu notices a meeting's project members get when it ends or is deleted.

#include <string>

#include "service/api/context.h"
#include "service/meetings/recording_store.h"

namespace tavrel::service {

/// Tells every member of the meeting's project but `actorId` that the meeting `verb` ("ended",
/// "was deleted"): a notice of `type` with `title`.
void notifyMeetingMembers(const ServiceContext& context, const Recording& recording,
                          const std::string& actorId, const std::string& type,
                          const std::string& title, const std::string& verb);

}  // namespace tavrel::service
