#pragma once
// What every group of routes is built from: the data folder, the database, and the shared
// services. One instance lives as long as the service.

#include <filesystem>

#include "service/api/access_changes.h"
#include "service/auth/login_throttle.h"
#include "service/auth/passwords.h"
#include "service/auth/tokens.h"
#include "service/documents/document_ingestion.h"
#include "service/documents/project_document_store.h"
#include "service/meetings/participant_store.h"
#include "service/meetings/recording_store.h"
#include "service/projects/notification_store.h"
#include "service/projects/project_history.h"
#include "service/projects/project_store.h"
#include "service/storage/accounts.h"
#include "service/storage/database.h"
#include "service/storage/summary_templates.h"

namespace tavrel::service {

/// The service's shared parts.
struct ServiceContext {
  /// Where the database, stored files and the outbox live.
  std::filesystem::path dataFolder;
  Database& database;
  AccountStore& accounts;
  RefreshTokenStore& refreshTokens;
  const AccessTokens& accessTokens;
  LoginThrottle& loginThrottle;
  /// Cost of new password hashes.
  PasswordCost passwordCost;
  /// Where any group of routes tells users of events.
  NotificationStore& notifications;
  ProjectStore& projects;
  /// The projects' activity log.
  ProjectHistory& projectHistory;
  /// Meetings, their transcripts, notes and documents.
  RecordingStore& recordings;
  /// The guests of meetings' share links.
  ParticipantStore& participants;
  /// Users' own summary templates.
  SummaryTemplateStore& summaryTemplates;
  /// Announced by every route that may take access away, so open sockets check theirs again.
  AccessChanges& accessChanges;
  /// Announced when a meeting ends over REST, so its live session ends with it.
  MeetingEndings& meetingEndings;
  /// Projects' documents, and the queue that reads their text.
  ProjectDocumentStore& projectDocuments;
  DocumentIngestion& documentIngestion;
};

}  // namespace tavrel::service
