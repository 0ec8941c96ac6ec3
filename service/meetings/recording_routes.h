#pragma once
// The meeting calls of the API origin: /api/v1/recordings/...

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds every meeting route.
void addRecordingRoutes(ApiRouter& router, ServiceContext& context);

/// Creation, the record, its settings, its life cycle and the project's meeting lists.
void addRecordingLifecycleRoutes(ApiRouter& router, ServiceContext& context);
/// Transcript, notes, documents and participants of the meeting page.
void addTranscriptRoutes(ApiRouter& router, ServiceContext& context);
/// Summaries, mails, the share link and questions about the meeting.
void addMeetingOutputRoutes(ApiRouter& router, ServiceContext& context);

}  // namespace tavrel::service
