#include "service/documents/project_document_routes.h"

#include <algorithm>

#include "service/api/multipart_form.h"
#include "service/documents/document_ingestion.h"
#include "service/documents/text_extraction.h"
#include "service/meetings/document_files.h"
#include "service/projects/project_access.h"
#include "service/projects/project_events.h"

namespace tavrel::service {

namespace {

constexpr const char* editForbidden =
    "Only the project owner or an admin can change the project's documents.";
constexpr std::size_t maxDescriptionCharacters = 2000;
constexpr std::size_t maxNameBytes = 255;

json documentJson(const ProjectDocument& document) {
  const bool failed = document.status == IngestionStatus::failed;
  return {{"id", document.id},
          {"project_id", document.projectId},
          {"name", document.name},
          {"mime", document.mime},
          {"description", document.description},
          {"size_bytes", document.sizeBytes},
          {"ingestion_status", ingestionStatusText(document.status)},
          {"ingestion_error", failed ? json(document.ingestionError) : json(nullptr)},
          {"uploaded_by", document.uploadedBy},
          {"created_at", document.createdAt},
          {"updated_at", document.updatedAt}};
}

// The caller's role in the project of the call; 404 for strangers.
std::string roleIn(const ServiceContext& context, const Call& call) {
  return requireProjectRole(context.database, call.param("project_id"), call.user().id);
}

void requireEditor(const ServiceContext& context, const Call& call) {
  if (!canEditProject(roleIn(context, call))) throw ApiError(403, editForbidden);
}

ProjectDocument requireDocument(ServiceContext& context, const Call& call) {
  auto document =
      context.projectDocuments.find(call.param("project_id"), call.param("document_id"));
  if (!document) throw ApiError(404, "document_not_found");
  return std::move(*document);
}

const FormPart& uploadedFile(const MultipartForm& form) {
  const auto files = form.files("file");
  if (files.size() != 1) throw invalidField("file", "send exactly one file");
  const FormPart& file = *files.front();
  if (file.fileName->empty() || file.fileName->size() > maxNameBytes) {
    throw invalidField("file", "the file name must hold 1 to 255 bytes");
  }
  if (!acceptedDocumentName(*file.fileName)) {
    throw ApiError(415, "Unsupported document format: " + *file.fileName);
  }
  return file;
}

// The size rules, before anything is written: one file, and the project's documents together
// (a replaced document's old bytes do not count, since they go).
void checkSizes(ServiceContext& context, const std::string& projectId, std::size_t bytes,
                long long replacedBytes) {
  if (bytes > maxDocumentBytes) {
    throw ApiError(413, "The file is larger than 8 MiB, the most one document may hold.");
  }
  const long long total = context.projectDocuments.projectBytes(projectId) - replacedBytes +
                          static_cast<long long>(bytes);
  if (total > maxProjectDocumentBytes) {
    throw ApiError(413, "The project's documents would hold more than 64 MiB together.");
  }
}

// Writes the change to the project's history and tells the other members, unless the project's
// settings turn document notifications off.
void announce(ServiceContext& context, const Call& call, const char* type,
              const ProjectDocument& document, json data = json::object()) {
  const auto project = context.projects.find(document.projectId);
  if (!project) return;
  data["document_id"] = document.id;
  data["document_name"] = document.name;
  json payload = eventPayload(*project, call.user(), std::move(data));
  payload["entity_type"] = "document";
  payload["entity_id"] = document.id;
  context.projectHistory.record(project->id, call.user().id, type, payload);
  if (notificationsOn(*project, "document")) {
    notifyMembers(context, project->members, call.user().id, type, payload);
  }
}

Reply upload(ServiceContext& context, Call& call) {
  requireEditor(context, call);
  const std::string& projectId = call.param("project_id");
  MultipartForm form = call.form();
  const FormPart& file = uploadedFile(form);
  auto existing = context.projectDocuments.findByName(projectId, *file.fileName);
  checkSizes(context, projectId, file.data.size(), existing ? existing->sizeBytes : 0);

  ProjectDocument document = existing.value_or(ProjectDocument{});
  const std::string previousFile = document.storedFile;
  document.projectId = projectId;
  document.name = *file.fileName;
  document.mime = documentMimeType(document.name);
  document.storedFile = storeDocumentFile(context.dataFolder, file.data);
  document.sizeBytes = static_cast<long long>(file.data.size());
  document.uploadedBy = call.user().id;
  try {
    if (existing) {
      if (!context.projectDocuments.replaceFile(document))
        throw ApiError(404, "document_not_found");
    } else if (!context.projectDocuments.add(document)) {
      throw ApiError(409, "Another upload of this document came first; try again.");
    }
  } catch (...) {
    removeDocumentFile(context.dataFolder, document.storedFile);
    throw;
  }
  if (existing) removeDocumentFile(context.dataFolder, previousFile);
  context.documentIngestion.enqueue(document);
  announce(context, call, "project_document_uploaded", document);
  json reply = documentJson(document);
  reply["replaced"] = existing.has_value();
  return Reply{existing ? 200 : 201, reply};
}

}  // namespace

void addProjectDocumentRoutes(ApiRouter& router, ServiceContext& context) {
  router.add(
      "GET", "/api/v1/projects/{project_id}/documents", Access::signedIn, [&context](Call& call) {
        roleIn(context, call);
        json list = json::array();
        for (const auto& document : context.projectDocuments.list(call.param("project_id"))) {
          list.push_back(documentJson(document));
        }
        return Reply{200, list};
      });
  router.add("POST", "/api/v1/projects/{project_id}/documents", Access::signedIn,
             [&context](Call& call) { return upload(context, call); });
  router.add(
      "PATCH", "/api/v1/projects/{project_id}/documents/{document_id}", Access::signedIn,
      [&context](Call& call) {
        requireEditor(context, call);
        const json body = call.body();
        const std::string description = optionalText(body, "description").value_or("");
        const auto characters = std::count_if(description.begin(), description.end(), [](char c) {
          return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        if (static_cast<std::size_t>(characters) > maxDescriptionCharacters) {
          throw invalidField("description", "at most 2000 characters");
        }
        const auto document = requireDocument(context, call);
        context.projectDocuments.setDescription(document.projectId, document.id, description);
        if (description != document.description) {
          announce(context, call, "project_document_description_updated", document,
                   {{"old_description", document.description}, {"new_description", description}});
        }
        return Reply{200, documentJson(requireDocument(context, call))};
      });
  router.add("DELETE", "/api/v1/projects/{project_id}/documents/{document_id}", Access::signedIn,
             [&context](Call& call) {
               requireEditor(context, call);
               const auto removed = context.projectDocuments.remove(call.param("project_id"),
                                                                    call.param("document_id"));
               if (!removed) throw ApiError(404, "document_not_found");
               removeDocumentFile(context.dataFolder, removed->storedFile);
               announce(context, call, "project_document_deleted", *removed);
               return Reply{204, nullptr};
             });
  router.add("GET", "/api/v1/projects/{project_id}/documents/{document_id}/download",
             Access::signedIn, [&context](Call& call) {
               roleIn(context, call);
               const auto document = requireDocument(context, call);
               return Reply{200, nullptr,
                            FileReply{readDocumentFile(context.dataFolder, document.storedFile),
                                      document.mime, document.name}};
             });
}

}  // namespace tavrel::service
