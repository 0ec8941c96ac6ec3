#include "service/documents/document_ingestion.h"

#include <exception>

#include "base/log.h"
#include "service/documents/text_extraction.h"

namespace tavrel::service {

DocumentIngestion::DocumentIngestion(ProjectDocumentStore& documents,
                                     std::filesystem::path documentFolder)
    : documents(documents), folder(std::move(documentFolder)) {
  for (const auto& document : documents.resumeUnfinished()) {
    queue.push_back({document.id, document.storedFile, document.name});
  }
  worker = std::thread([this] { work(); });
}

DocumentIngestion::~DocumentIngestion() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void DocumentIngestion::enqueue(const ProjectDocument& document) {
  {
    std::lock_guard lock(mutex);
    queue.push_back({document.id, document.storedFile, document.name});
  }
  wake.notify_one();
}

void DocumentIngestion::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) return;
      job = std::move(queue.front());
      queue.pop_front();
    }
    try {
      ingest(job);
    } catch (const std::exception& error) {
      // A store failure leaves the document pending or processing until the next start.
      logLine("document ingestion: " + std::string(error.what()));
    }
  }
}

void DocumentIngestion::ingest(const Job& job) {
  // A replaced or removed document is no longer this job's: its new file has a job of its own.
  if (!documents.claim(job.documentId, job.storedFile)) return;
  try {
    documents.finish(job.documentId, job.storedFile,
                     extractDocumentText(folder / job.storedFile, job.name));
  } catch (const ExtractionFailure& failure) {
    documents.fail(job.documentId, job.storedFile, failure.what());
  } catch (const std::exception& error) {
    documents.fail(job.documentId, job.storedFile,
                   std::string("The document could not be read: ") + error.what());
  }
}

}  // namespace tavrel::service
