#include <cstdint>
#include <limits>

#include "base/text.h"
#include "service/api/json_input.h"
#include "service/api/multipart_form.h"
#include "service/meetings/document_files.h"
#include "service/meetings/meeting_access.h"
#include "service/meetings/meeting_lifecycle.h"
#include "service/meetings/meeting_notices.h"
#include "service/meetings/meeting_reply.h"
#include "service/meetings/recording_routes.h"
#include "service/projects/project_access.h"

namespace tavrel::service {

namespace {

constexpr std::size_t maxSettingsBytes = 64 * 1024;
constexpr std::size_t maxDiagnosticBytes = 32 * 1024;
constexpr std::size_t keptCaptureReports = 50;
constexpr std::size_t keptTraceSteps = 500;
constexpr std::size_t maxTraceStepBytes = 4096;
constexpr std::size_t maxErrorStackBytes = 16384;
constexpr std::size_t maxDocumentsPerRequest = 20;

// Fields that have columns of their own rather than a place in the settings.
bool ownColumn(const std::string& field) {
  return field == "project_id" || field == "name" || field == "live_meeting";
}

void mergeSettings(Recording& recording, const json& fields) {
  for (const auto& [field, value] : fields.items()) {
    if (!ownColumn(field)) recording.settings[field] = value;
  }
  if (recording.settings.dump().size() > maxSettingsBytes) {
    throw ApiError(413, "settings_too_large");
  }
}

// The meeting as stored now, after a change.
json reloadedReply(ServiceContext& context, const std::string& recordingId) {
  const auto recording = context.recordings.find(recordingId);
  if (!recording) throw ApiError(404, "recording_not_found");
  return meetingReply(context, *recording);
}

bool isScheduled(const json& fields) {
  const auto scheduled = fields.find("scheduled");
  return scheduled != fields.end() && scheduled->is_boolean() && scheduled->get<bool>();
}

void refuseSecondLiveMeeting(ServiceContext& context, const Account& caller) {
  if (const auto active = otherLiveMeeting(context, caller.id, {})) {
    throw ApiError(
        409, {{"code", "active_meeting_exists"}, {"meeting", meetingReply(context, *active)}});
  }
}

// Document files are written before the meeting's rows; when anything fails they go again, so
// a refused request leaves nothing behind.
class StoredDocuments {
 public:
  explicit StoredDocuments(const std::filesystem::path& dataFolder) : dataFolder(dataFolder) {}
  StoredDocuments(const StoredDocuments&) = delete;
  StoredDocuments& operator=(const StoredDocuments&) = delete;
  ~StoredDocuments() {
    if (kept) return;
    for (const auto& document : documents) removeDocumentFile(dataFolder, document.storedFile);
  }

  void add(std::string name, std::string mime, std::string_view bytes) {
    RecordingDocument document;
    document.name = name.empty() ? "document" : std::move(name);
    if (!mime.empty()) document.mime = std::move(mime);
    try {
      document.storedFile = storeDocumentFile(dataFolder, bytes);
    } catch (const std::invalid_argument& error) {
      throw ApiError(413, error.what());
    }
    document.sizeBytes = static_cast<long long>(bytes.size());
    documents.push_back(std::move(document));
  }

  /// The rows to store; the files stay from now on.
  std::vector<RecordingDocument> keep() {
    kept = true;
    return std::move(documents);
  }

 private:
  const std::filesystem::path& dataFolder;
  std::vector<RecordingDocument> documents;
  bool kept = false;
};

Recording createMeeting(ServiceContext& context, const Account& caller, const json& fields,
                        StoredDocuments* documents = nullptr) {
  const std::string projectId = requireText(fields, "project_id");
  requireProjectRole(context.database, projectId, caller.id);
  if (!isScheduled(fields)) refuseSecondLiveMeeting(context, caller);
  Recording recording;
  recording.projectId = projectId;
  recording.ownerId = caller.id;
  recording.name = optionalText(fields, "name").value_or("");
  if (recording.name.empty()) {
    const auto project = context.projects.find(projectId);
    recording.name =
        project && !project->name.empty() ? project->name + " meeting" : "Project meeting";
  }
  mergeSettings(recording, fields);
  context.recordings.create(recording,
                            documents ? documents->keep() : std::vector<RecordingDocument>{});
  return recording;
}

// Typed text documents and uploaded files of a creation or resume form.
void storeFormDocuments(StoredDocuments& stored, const MultipartForm& form) {
  json typed = json::array();
  if (const auto text = form.text("meeting_text_documents")) {
    typed = parseJsonInput(*text).value;
    if (!typed.is_array()) throw invalidField("meeting_text_documents", "must be a JSON list");
  }
  const auto files = form.files("document_files");
  if (typed.size() + files.size() > maxDocumentsPerRequest) {
    throw invalidField("document_files", "at most 20 documents at once");
  }
  for (const auto& entry : typed) {
    if (!entry.is_object()) throw invalidField("meeting_text_documents", "entries are objects");
    const std::string name = requireText(entry, "name");
    stored.add(name.ends_with(".txt") ? name : name + ".txt", "text/plain; charset=utf-8",
               requireText(entry, "content"));
  }
  for (const FormPart* file : files) {
    stored.add(file->fileName.value_or(""), file->contentType, file->data);
  }
}

// The creation fields of a form: booleans, numbers, objects and lists arrive as JSON text, and
// each speech language as a part of its own.
json creationFields(const MultipartForm& form) {
  json fields = json::object();
  fields["speech_languages"] = json::array();
  for (const auto& part : form.parts()) {
    if (part.fileName || part.name == "meeting_text_documents" ||
        part.name == "source_project_document_ids") {
      continue;
    }
    if (part.name == "speech_languages") {
      fields["speech_languages"].push_back(part.data);
    } else if (part.name == "project_id" || part.name == "name") {
      fields[part.name] = part.data;
    } else {
      json value = parseJsonInput(part.data).value;
      fields[part.name] = value.is_discarded() ? json(part.data) : value;
    }
  }
  return fields;
}

// Ends the meeting now, whether or not a live socket is attached.
Reply finish(ServiceContext& context, const Call& call) {
  const auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
  endMeetingOnRequest(context, access.recording.id);
  return {200, reloadedReply(context, access.recording.id)};
}

// Stores a change of the meeting's settings; a narrower list of allowed members may take access
// away from open sockets.
void storeSettings(ServiceContext& context, const Recording& recording,
                   RecordingChange change = {}) {
  context.recordings.change(recording.id, change.settings(recording.settings));
  context.accessChanges.announce();
}

// Keeps the newest `keep` entries of a list in the diagnostics.
void appendKept(json& list, json entry, std::size_t keep) {
  if (!list.is_array()) list = json::array();
  list.push_back(std::move(entry));
  if (list.size() > keep) list.erase(list.begin(), list.end() - static_cast<long>(keep));
}

// The reported error code: a whole number from 1 to the largest the column keeps.
int clientErrorCode(const json& body) {
  const auto code = body.find("error_code");
  // Non-negative numbers parse as unsigned, negative ones as signed.
  const bool valid =
      code != body.end() && (code->is_number_unsigned()
                                 ? code->get<std::uint64_t>() >= 1 &&
                                       code->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                 : code->is_number_integer() && code->get<std::int64_t>() >= 1);
  if (!valid) {
    throw invalidField("error_code", "error_code must be a whole number from 1 to 2147483647");
  }
  return code->get<int>();
}

json diagnosticBody(const Call& call) {
  if (call.request.body.size() > maxDiagnosticBytes) throw ApiError(413, "report_too_large");
  return call.body();
}

constexpr std::size_t maxSearchBytes = 1000;

// The meetings of the project the caller sees, narrowed by the list's filters: `q` (name,
// transcript or notes), `status` (stored statuses, comma-separated) and `created_by`.
MeetingQuery listQuery(ServiceContext& context, const Call& call) {
  const std::string role =
      requireProjectRole(context.database, call.param("project_id"), call.user().id);
  MeetingQuery query;
  query.visibility = meetingVisibility(role, call.user().id);
  query.text = call.queryOr("q");
  if (query.text.size() > maxSearchBytes) throw invalidField("q", "the search is too long");
  const std::string statuses = call.queryOr("status");
  for (std::size_t from = 0; from < statuses.size();) {
    const std::size_t end = std::min(statuses.find(',', from), statuses.size());
    const auto status = statusFromText(std::string_view(statuses).substr(from, end - from));
    if (!status) throw invalidField("status", "unknown meeting status");
    query.statuses.push_back(*status);
    from = end + 1;
  }
  query.createdBy = call.queryOr("created_by");
  return query;
}

json meetingReplies(const MeetingPage& page) {
  json items = json::array();
  for (const auto& meeting : page.items) items.push_back(meetingReply(meeting));
  return items;
}

void addCreationRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("POST", "/api/v1/recordings", Access::signedIn, [&context](Call& call) {
    if (call.request.body.size() > maxSettingsBytes) throw ApiError(413, "settings_too_large");
    const auto recording = createMeeting(context, call.user(), call.body());
    return Reply{201, meetingReply(context, recording)};
  });
  router.add("POST", "/api/v1/recordings/with-documents", Access::signedIn, [&context](Call& call) {
    const auto form = call.form();
    StoredDocuments documents(context.dataFolder);
    storeFormDocuments(documents, form);
    const auto recording = createMeeting(context, call.user(), creationFields(form), &documents);
    return Reply{201, meetingReply(context, recording)};
  });
}

void addRecordRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/recordings/{recording_id}", Access::signedIn, [&context](Call& call) {
    const auto access = requireMeeting(context, call.param("recording_id"), call.user());
    return Reply{200, meetingReply(context, access.recording)};
  });
  router.add(
      "DELETE", "/api/v1/recordings/{recording_id}", Access::signedIn, [&context](Call& call) {
        const auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        if (access.recording.status == MeetingStatus::live) {
          throw ApiError(409, "recording_is_live");
        }
        context.recordings.remove(access.recording.id);
        notifyMeetingMembers(context, access.recording, call.user().id, "recording_deleted",
                             "Meeting deleted", "was deleted");
        return Reply{200, {{"deleted", true}}};
      });
  router.add(
      "PATCH", "/api/v1/recordings/{recording_id}/name", Access::signedIn, [&context](Call& call) {
        const auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        const std::string name = requireText(call.body(), "name");
        if (name.size() > 200) throw invalidField("name", "name is too long");
        context.recordings.change(access.recording.id, RecordingChange().name(name));
        return Reply{200, reloadedReply(context, access.recording.id)};
      });
  router.add("PATCH", "/api/v1/recordings/{recording_id}/speaker-labels", Access::signedIn,
             [&context](Call& call) {
               auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               const json body = call.body();
               const auto labels = body.find("speaker_labels");
               if (labels == body.end() || !labels->is_object()) {
                 throw invalidField("speaker_labels", "speaker_labels must be an object");
               }
               for (const auto& [speaker, label] : labels->items()) {
                 if (!label.is_string()) throw invalidField("speaker_labels", "labels are text");
               }
               mergeSettings(access.recording, {{"speaker_labels", *labels}});
               context.recordings.change(access.recording.id,
                                         RecordingChange().settings(access.recording.settings));
               return Reply{200, reloadedReply(context, access.recording.id)};
             });
  router.add("PATCH", "/api/v1/recordings/{recording_id}/audio-settings", Access::signedIn,
             [&context](Call& call) {
               auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               mergeSettings(access.recording, call.body());
               storeSettings(context, access.recording);
               return Reply{200, reloadedReply(context, access.recording.id)};
             });
}

void addLifecycleRoutes(ApiRouter& router, ServiceContext& context) {
  router.add(
      "POST", "/api/v1/recordings/{recording_id}/resume-setup", Access::signedIn,
      [&context](Call& call) {
        auto access = requireManagedMeeting(context, call.param("recording_id"), call.user());
        Recording& recording = access.recording;
        const auto form = call.form();
        const json setup = parseJsonInput(form.text("setup").value_or("{}")).value;
        if (!setup.is_object()) throw invalidField("setup", "setup must be a JSON object");
        RecordingChange change;
        if (const auto name = optionalText(setup, "name"); name && !name->empty()) {
          change.name(*name);
        }
        json fields = setup.value("audio_settings", json::object());
        if (!fields.is_object()) throw invalidField("setup", "audio_settings is an object");
        for (const char* field : {"meeting_mode", "scheduled", "allowed_member_ids"}) {
          if (setup.contains(field)) fields[field] = setup[field];
        }
        mergeSettings(recording, fields);
        const json removed = parseJsonInput(form.text("remove_document_ids").value_or("[]")).value;
        for (const auto& id : removed.is_array() ? removed : json::array()) {
          if (!id.is_string()) continue;
          if (const auto gone = context.recordings.removeDocument(recording.id, id)) {
            removeDocumentFile(context.dataFolder, gone->storedFile);
          }
        }
        StoredDocuments added(context.dataFolder);
        storeFormDocuments(added, form);
        for (auto& document : added.keep()) {
          document.recordingId = recording.id;
          context.recordings.addDocument(document);
        }
        storeSettings(context, recording, std::move(change));
        return Reply{200, reloadedReply(context, recording.id)};
      });
  router.add("POST", "/api/v1/recordings/{recording_id}/resume-scheduled", Access::signedIn,
             [&context](Call& call) {
               const auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               scheduleAgain(context, access.recording.id);
               return Reply{200, reloadedReply(context, access.recording.id)};
             });
  router.add("POST", "/api/v1/recordings/{recording_id}/force-end", Access::signedIn,
             [&context](Call& call) { return finish(context, call); });
  router.add("POST", "/api/v1/recordings/{recording_id}/end-scheduled", Access::signedIn,
             [&context](Call& call) { return finish(context, call); });
}

void addDiagnosticRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("PATCH", "/api/v1/recordings/{recording_id}/capture-session", Access::signedIn,
             [&context](Call& call) {
               auto access = requireMeeting(context, call.param("recording_id"), call.user());
               json report = diagnosticBody(call);
               report["received_at"] = nowText();
               report["reported_by"] = call.user().id;
               appendKept(access.recording.diagnostics["capture_sessions"], std::move(report),
                          keptCaptureReports);
               context.recordings.updateDiagnostics(access.recording.id,
                                                    access.recording.diagnostics);
               return Reply{200, {{"stored", true}}};
             });
  router.add(
      "PATCH", "/api/v1/recordings/{recording_id}/capture-trace", Access::signedIn,
      [&context](Call& call) {
        auto access = requireMeeting(context, call.param("recording_id"), call.user());
        const json body = diagnosticBody(call);
        json& trace = access.recording.diagnostics["capture_trace"];
        if (!trace.is_object()) trace = json::object();
        const json steps = body.value("steps", json::array());
        for (const auto& step : steps.is_array() ? steps : json::array()) {
          if (!step.is_string()) throw invalidField("steps", "steps are text lines");
          appendKept(trace["steps"], text::utf8Prefix(step.get<std::string>(), maxTraceStepBytes),
                     keptTraceSteps);
        }
        if (const auto stack = optionalText(body, "error_stack")) {
          trace["error_stack"] = text::utf8Prefix(*stack, maxErrorStackBytes);
        }
        context.recordings.updateDiagnostics(access.recording.id, access.recording.diagnostics);
        return Reply{200, {{"stored", true}}};
      });
  router.add("PATCH", "/api/v1/recordings/{recording_id}/client-error", Access::signedIn,
             [&context](Call& call) {
               auto access = requireMeeting(context, call.param("recording_id"), call.user());
               json body = diagnosticBody(call);
               const int errorCode = clientErrorCode(body);
               body["received_at"] = nowText();
               body["reported_by"] = call.user().id;
               access.recording.diagnostics["client_error"] = std::move(body);
               context.recordings.updateDiagnostics(access.recording.id,
                                                    access.recording.diagnostics);
               // Anyone who sees the meeting may report what went wrong on their side; only the
               // one running it can say that the meeting itself failed.
               if (meetingOperator(access.recording) == call.user().id) {
                 failMeeting(context, access.recording.id, errorCode);
               }
               return Reply{200, reloadedReply(context, access.recording.id)};
             });
}

void addListRoutes(ApiRouter& router, ServiceContext& context) {
  auto active = [&context](Call& call) {
    const auto recording = context.recordings.activeFor(call.user().id);
    return Reply{200, recording ? meetingReply(context, *recording) : json(nullptr)};
  };
  router.add("GET", "/api/v1/recordings/active/current", Access::signedIn, active);
  router.add("GET", "/api/v1/recordings/active/mine", Access::signedIn, active);
  router.add(
      "GET", "/api/v1/recordings/project/{project_id}", Access::signedIn, [&context](Call& call) {
        const auto query = listQuery(context, call);
        return Reply{200, meetingReplies(
                              context.recordings.projectMeetings(call.param("project_id"), query))};
      });
  router.add("GET", "/api/v1/recordings/project/{project_id}/list", Access::signedIn,
             [&context](Call& call) {
               auto query = listQuery(context, call);
               const long long size = call.queryInt("page_size", 20, 1, 100);
               const long long page = call.queryInt("page", 1, 1, 1000000);
               query.offset = (page - 1) * size;
               query.limit = size;
               const auto found =
                   context.recordings.projectMeetings(call.param("project_id"), query);
               return Reply{200,
                            {{"items", meetingReplies(found)},
                             {"total", found.total},
                             {"page", page},
                             {"page_size", size}}};
             });
  router.add("GET", "/api/v1/recordings/project/{project_id}/status", Access::signedIn,
             [&context](Call& call) {
               const auto query = listQuery(context, call);
               json items = json::array();
               for (const auto& meeting :
                    context.recordings.projectMeetings(call.param("project_id"), query).items) {
                 const json reply = meetingReply(meeting);
                 items.push_back({{"id", reply["id"]},
                                  {"status", reply["status"]},
                                  {"live_owner_active", reply["live_owner_active"]},
                                  {"duration_seconds", reply["duration_seconds"]},
                                  {"error_code", reply["error_code"]},
                                  {"updated_at", reply["updated_at"]}});
               }
               return Reply{200, {{"items", items}}};
             });
}

void addMoveRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/recordings/{recording_id}/project-options", Access::signedIn,
             [&context](Call& call) {
               const auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               json projects = json::array();
               for (const auto& project : context.projects.list(call.user().id, ProjectFilter{})) {
                 const auto role = projectRole(context.database, project.id, call.user().id);
                 if (project.id != access.recording.projectId && role && canEditProject(*role)) {
                   projects.push_back({{"id", project.id}, {"name", project.name}});
                 }
               }
               return Reply{200, {{"projects", projects}}};
             });
  router.add("POST", "/api/v1/recordings/{recording_id}/move-project", Access::signedIn,
             [&context](Call& call) {
               auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               const std::string target = requireText(call.body(), "target_project_id");
               const auto role = projectRole(context.database, target, call.user().id);
               if (!role) throw ApiError(404, "project_not_found");
               if (!canEditProject(*role)) throw ApiError(403, "project_forbidden");
               context.recordings.change(access.recording.id, RecordingChange().projectId(target));
               context.accessChanges.announce();
               const auto project = context.projects.find(target);
               return Reply{200,
                            {{"can_view_target", true},
                             {"target_project_name", project ? project->name : ""},
                             {"recording", reloadedReply(context, access.recording.id)}}};
             });
}

}  // namespace

void addRecordingLifecycleRoutes(ApiRouter& router, ServiceContext& context) {
  // The fixed paths go first so that "active" is never taken for a meeting id.
  addListRoutes(router, context);
  addCreationRoutes(router, context);
  addRecordRoutes(router, context);
  addLifecycleRoutes(router, context);
  addDiagnosticRoutes(router, context);
  addMoveRoutes(router, context);
}

void addRecordingRoutes(ApiRouter& router, ServiceContext& context) {
  addSharedMeetingRoutes(router, context);
  addRecordingLifecycleRoutes(router, context);
  addTranscriptRoutes(router, context);
  addMeetingOutputRoutes(router, context);
  addParticipantRoutes(router, context);
}

}  // namespace tavrel::service
