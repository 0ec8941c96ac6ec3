#pragma once
// A project's documents and their ingestion state, behind an interface so another database can
// take SQLite's place.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// Where reading a document's text stands.
enum class IngestionStatus { pending, processing, done, failed };

/// The status as the client reads it ("pending", "processing", "done", "failed").
const char* ingestionStatusText(IngestionStatus status);

/// One document of a project; its bytes are a file in the data folder.
struct ProjectDocument {
  std::string id;
  std::string projectId;
  /// The name the user gave; shown and offered for downloads, never used as a path.
  std::string name;
  std::string mime = "application/octet-stream";
  std::string description;
  /// The generated file name inside the data folder's documents folder.
  std::string storedFile;
  long long sizeBytes = 0;
  IngestionStatus status = IngestionStatus::pending;
  /// Why ingestion failed, for a failed document.
  std::string ingestionError;
  std::string uploadedBy;
  std::string createdAt;
  std::string updatedAt;
};

/// The project document table.
class ProjectDocumentStore {
 public:
  virtual ~ProjectDocumentStore() = default;
  /// The project's documents, by name.
  virtual std::vector<ProjectDocument> list(const std::string& projectId) = 0;
  virtual std::optional<ProjectDocument> find(const std::string& projectId,
                                              const std::string& documentId) = 0;
  virtual std::optional<ProjectDocument> findByName(const std::string& projectId,
                                                    const std::string& name) = 0;
  /// The bytes the project's documents hold together.
  virtual long long projectBytes(const std::string& projectId) = 0;
  /// Adds `document` as pending, filling in its id and times; false when the project already
  /// has a document of that name (another upload of it came first).
  virtual bool add(ProjectDocument& document) = 0;
  /// Puts new bytes (file, MIME type, size, uploader) under an existing document and makes it
  /// pending again; its text goes. False when the document is gone.
  virtual bool replaceFile(ProjectDocument& document) = 0;
  virtual bool setDescription(const std::string& projectId, const std::string& documentId,
                              const std::string& description) = 0;
  /// Removes the row; the removed document, or none.
  virtual std::optional<ProjectDocument> remove(const std::string& projectId,
                                                const std::string& documentId) = 0;

  /// Takes a pending document whose file is `storedFile` into processing; false when it was
  /// replaced, removed or taken meanwhile.
  virtual bool claim(const std::string& documentId, const std::string& storedFile) = 0;
  /// Ends the processing of `storedFile` with its text; ignored when it was replaced meanwhile.
  virtual void finish(const std::string& documentId, const std::string& storedFile,
                      const std::string& text) = 0;
  /// Ends the processing of `storedFile` as failed, with `reason`.
  virtual void fail(const std::string& documentId, const std::string& storedFile,
                    const std::string& reason) = 0;
  /// After a restart: what was processing goes back to pending; every pending document, oldest
  /// first.
  virtual std::vector<ProjectDocument> resumeUnfinished() = 0;
  /// The text read from a done document.
  virtual std::optional<std::string> text(const std::string& documentId) = 0;
};

std::unique_ptr<ProjectDocumentStore> sqliteProjectDocumentStore(Database& database);

}  // namespace tavrel::service
