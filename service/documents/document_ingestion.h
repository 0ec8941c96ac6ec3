#pragma once
// Reads the text of uploaded project documents in the background, one at a time on a thread of
// its own, so neither the network threads nor the route handlers wait for a PDF or an OCR run.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "service/documents/project_document_store.h"

namespace tavrel::service {

/// The ingestion queue and its worker: pending → processing → done, or failed with a reason.
class DocumentIngestion {
 public:
  /// Starts the worker; what a previous run left pending or processing is queued again, so no
  /// document stays in processing after a restart.
  DocumentIngestion(ProjectDocumentStore& documents, std::filesystem::path documentFolder);
  /// Stops the worker after the document it is reading.
  ~DocumentIngestion();
  DocumentIngestion(const DocumentIngestion&) = delete;
  DocumentIngestion& operator=(const DocumentIngestion&) = delete;

  /// Queues `document` as it now is (its id, stored file and name).
  void enqueue(const ProjectDocument& document);

 private:
  struct Job {
    std::string documentId;
    std::string storedFile;
    /// Says by its extension how the file is read.
    std::string name;
  };

  void work();
  void ingest(const Job& job);

  ProjectDocumentStore& documents;
  std::filesystem::path folder;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  bool stopping = false;
  std::thread worker;
};

}  // namespace tavrel::service
