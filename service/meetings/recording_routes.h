#pragma once
// The meeting calls of the API origin: /api/v1/recordings/...

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds every meeting route.
void addRecordingRoutes(ApiRouter& router, ServiceContext& context);

/// Creation, the record, its settings, its life cycle and the project's meeting lists.
void addRecordingLifecycleRoutes(ApiRouter& router, ServiceContext& context);
/// Transcript, notes and documents of the meeting page.
void addTranscriptRoutes(ApiRouter& router, ServiceContext& context);
/// Summaries, mails, the share link and questions about the meeting.
void addMeetingOutputRoutes(ApiRouter& router, ServiceContext& context);
/// The participant list and the host's answers to the share link's guests.
void addParticipantRoutes(ApiRouter& router, ServiceContext& context);
/// What a holder of a share link reads: the share information, joining as a guest, and for
/// accepted guests the summary and questions about the meeting.
void addSharedMeetingRoutes(ApiRouter& router, ServiceContext& context);
/// Test-only: stores given final segments in a meeting (served with --allow-transcript-seeding).
void addTranscriptSeedingRoutes(ApiRouter& router, ServiceContext& context);

}  // namespace tavrel::service
