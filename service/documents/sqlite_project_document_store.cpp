#include "service/documents/project_document_store.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"

namespace tavrel::service {

const char* ingestionStatusText(IngestionStatus status) {
  switch (status) {
    case IngestionStatus::pending:
      return "pending";
    case IngestionStatus::processing:
      return "processing";
    case IngestionStatus::done:
      return "done";
    case IngestionStatus::failed:
      return "failed";
  }
  return "pending";
}

namespace {

constexpr const char* columns =
    "id, project_id, name, mime, description, stored_file, size_bytes, ingestion_status, "
    "ingestion_error, uploaded_by, created_at, updated_at";

IngestionStatus statusFromText(const std::string& text) {
  for (auto status : {IngestionStatus::pending, IngestionStatus::processing, IngestionStatus::done,
                      IngestionStatus::failed}) {
    if (text == ingestionStatusText(status)) return status;
  }
  return IngestionStatus::pending;
}

ProjectDocument readDocument(SQLite::Statement& row) {
  ProjectDocument document;
  document.id = row.getColumn(0).getString();
  document.projectId = row.getColumn(1).getString();
  document.name = row.getColumn(2).getString();
  document.mime = row.getColumn(3).getString();
  document.description = row.getColumn(4).getString();
  document.storedFile = row.getColumn(5).getString();
  document.sizeBytes = row.getColumn(6).getInt64();
  document.status = statusFromText(row.getColumn(7).getString());
  document.ingestionError = optionalColumn(row.getColumn(8)).value_or("");
  document.uploadedBy = row.getColumn(9).getString();
  document.createdAt = row.getColumn(10).getString();
  document.updatedAt = row.getColumn(11).getString();
  return document;
}

class SqliteProjectDocumentStore final : public ProjectDocumentStore {
 public:
  explicit SqliteProjectDocumentStore(Database& db) : database(db) {}

  std::vector<ProjectDocument> list(const std::string& projectId) override {
    return database.run([&](SQLite::Database& db) {
      return readRows(db,
                      std::string("SELECT ") + columns +
                          " FROM project_documents WHERE project_id = ? ORDER BY name",
                      readDocument, projectId);
    });
  }

  std::optional<ProjectDocument> find(const std::string& projectId,
                                      const std::string& documentId) override {
    return findBy("id", projectId, documentId);
  }

  std::optional<ProjectDocument> findByName(const std::string& projectId,
                                            const std::string& name) override {
    return findBy("name", projectId, name);
  }

  long long projectBytes(const std::string& projectId) override {
    return database.run([&](SQLite::Database& db) {
      return readRow(
                 db,
                 "SELECT COALESCE(SUM(size_bytes), 0) FROM project_documents WHERE project_id = ?",
                 [](SQLite::Statement& row) { return row.getColumn(0).getInt64(); }, projectId)
          .value_or(0);
    });
  }

  bool add(ProjectDocument& document) override {
    document.id = newId();
    document.createdAt = nowText();
    document.updatedAt = document.createdAt;
    document.status = IngestionStatus::pending;
    return database.run([&](SQLite::Database& db) {
      return execute(db,
                     std::string("INSERT INTO project_documents (") + columns +
                         ") VALUES (?,?,?,?,?,?,?,'pending',NULL,?,?,?) "
                         "ON CONFLICT (project_id, name) DO NOTHING",
                     document.id, document.projectId, document.name, document.mime,
                     document.description, document.storedFile, document.sizeBytes,
                     document.uploadedBy, document.createdAt, document.updatedAt) == 1;
    });
  }

  bool replaceFile(ProjectDocument& document) override {
    document.updatedAt = nowText();
    document.status = IngestionStatus::pending;
    document.ingestionError.clear();
    return database.run([&](SQLite::Database& db) {
      return execute(db,
                     "UPDATE project_documents SET mime = ?, stored_file = ?, size_bytes = ?, "
                     "uploaded_by = ?, ingestion_status = 'pending', ingestion_error = NULL, "
                     "text = NULL, updated_at = ? WHERE id = ? AND project_id = ?",
                     document.mime, document.storedFile, document.sizeBytes, document.uploadedBy,
                     document.updatedAt, document.id, document.projectId) == 1;
    });
  }

  bool setDescription(const std::string& projectId, const std::string& documentId,
                      const std::string& description) override {
    return database.run([&](SQLite::Database& db) {
      return execute(db,
                     "UPDATE project_documents SET description = ?, updated_at = ? "
                     "WHERE id = ? AND project_id = ?",
                     description, nowText(), documentId, projectId) == 1;
    });
  }

  std::optional<ProjectDocument> remove(const std::string& projectId,
                                        const std::string& documentId) override {
    return database.run([&](SQLite::Database& db) -> std::optional<ProjectDocument> {
      auto found = readRow(db,
                           std::string("SELECT ") + columns +
                               " FROM project_documents WHERE id = ? AND project_id = ?",
                           readDocument, documentId, projectId);
      if (found) {
        execute(db, "DELETE FROM project_documents WHERE id = ?", documentId);
      }
      return found;
    });
  }

  bool claim(const std::string& documentId, const std::string& storedFile) override {
    return database.run([&](SQLite::Database& db) {
      return execute(db,
                     "UPDATE project_documents SET ingestion_status = 'processing', updated_at = ? "
                     "WHERE id = ? AND stored_file = ? AND ingestion_status = 'pending'",
                     nowText(), documentId, storedFile) == 1;
    });
  }

  void finish(const std::string& documentId, const std::string& storedFile,
              const std::string& text) override {
    end(documentId, storedFile, "done", std::nullopt, text);
  }

  void fail(const std::string& documentId, const std::string& storedFile,
            const std::string& reason) override {
    end(documentId, storedFile, "failed", reason, std::nullopt);
  }

  std::vector<ProjectDocument> resumeUnfinished() override {
    return database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE project_documents SET ingestion_status = 'pending' "
              "WHERE ingestion_status = 'processing'");
      return readRows(db,
                      std::string("SELECT ") + columns +
                          " FROM project_documents WHERE ingestion_status = 'pending' "
                          "ORDER BY updated_at",
                      readDocument);
    });
  }

  std::optional<std::string> text(const std::string& documentId) override {
    return database.run([&](SQLite::Database& db) {
      return readRow(
          db, "SELECT text FROM project_documents WHERE id = ? AND ingestion_status = 'done'",
          [](SQLite::Statement& row) { return row.getColumn(0).getString(); }, documentId);
    });
  }

 private:
  std::optional<ProjectDocument> findBy(const std::string& column, const std::string& projectId,
                                        const std::string& value) {
    return database.run([&](SQLite::Database& db) {
      return readRow(db,
                     std::string("SELECT ") + columns + " FROM project_documents WHERE " + column +
                         " = ? AND project_id = ?",
                     readDocument, value, projectId);
    });
  }

  void end(const std::string& documentId, const std::string& storedFile, const char* status,
           const std::optional<std::string>& reason, const std::optional<std::string>& text) {
    database.run([&](SQLite::Database& db) {
      execute(db,
              "UPDATE project_documents SET ingestion_status = ?, ingestion_error = ?, text = ?, "
              "updated_at = ? WHERE id = ? AND stored_file = ? AND ingestion_status = 'processing'",
              std::string(status), reason, text, nowText(), documentId, storedFile);
    });
  }

  Database& database;
};

}  // namespace

std::unique_ptr<ProjectDocumentStore> sqliteProjectDocumentStore(Database& database) {
  return std::make_unique<SqliteProjectDocumentStore>(database);
}

}  // namespace tavrel::service
