#pragma once
// Rights that can be lost while a socket stays open: a route that signs an account out, removes a
// member, locks an account or narrows who may see a meeting announces it here, and every live
// socket checks again whether its user may still follow its meeting.

#include <string>

#include "service/api/announcement.h"

namespace tavrel::service {

/// "Someone may have lost access": `announce()` after storing the change.
using AccessChanges = Announcement<>;

/// "This meeting was ended over REST": its live session, if one runs, ends too.
using MeetingEndings = Announcement<std::string>;

}  // namespace tavrel::service
