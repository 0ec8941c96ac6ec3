// The SQLite project document store on a temporary database with the real schema.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "service/documents/project_document_store.h"
#include "service/storage/database.h"

namespace tavrel::service {
namespace {

class ProjectDocumentStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("document-store-" + std::to_string(::getpid()) + "-" + newId());
    std::filesystem::create_directories(folder);
    database = std::make_unique<Database>(folder / "test.db", builtInMigrations());
    database->run([](SQLite::Database& db) {
      db.exec(
          "INSERT INTO accounts (id, email, name, password_hash, created_at) VALUES "
          "('owner', 'o@x', 'Owner', '', '2026-01-01T00:00:00Z');"
          "INSERT INTO projects (id, name, owner_id, created_at, updated_at) VALUES "
          "('project', 'P', 'owner', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z');");
    });
    store = sqliteProjectDocumentStore(*database);
  }
  void TearDown() override {
    store.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }
  ProjectDocument added(const std::string& name, const std::string& file) {
    ProjectDocument document;
    document.projectId = "project";
    document.name = name;
    document.storedFile = file;
    document.sizeBytes = 10;
    document.uploadedBy = "owner";
    EXPECT_TRUE(store->add(document));
    return document;
  }

  std::filesystem::path folder;
  std::unique_ptr<Database> database;
  std::unique_ptr<ProjectDocumentStore> store;
};

// Two uploads of one new name: the second is told it came too late instead of failing.
TEST_F(ProjectDocumentStoreTest, OneDocumentAName) {
  added("a.txt", "f1");
  ProjectDocument again;
  again.projectId = "project";
  again.name = "a.txt";
  again.storedFile = "f2";
  again.uploadedBy = "owner";
  EXPECT_FALSE(store->add(again));
  EXPECT_EQ(store->list("project").size(), 1u);
}

// A read that started on a file never lands on the bytes that replaced it: its end is ignored,
// and the replacement is pending for a read of its own.
TEST_F(ProjectDocumentStoreTest, EndsOnlyTheFileItStartedWith) {
  ProjectDocument document = added("a.txt", "old");
  ASSERT_TRUE(store->claim(document.id, "old"));
  EXPECT_FALSE(store->claim(document.id, "old")) << "a document is taken once";
  document.storedFile = "new";
  ASSERT_TRUE(store->replaceFile(document));
  store->finish(document.id, "old", "old text");
  EXPECT_EQ(store->find("project", document.id)->status, IngestionStatus::pending);
  EXPECT_FALSE(store->text(document.id));

  EXPECT_FALSE(store->claim(document.id, "old"));
  ASSERT_TRUE(store->claim(document.id, "new"));
  store->fail(document.id, "new", "broken");
  const auto failed = store->find("project", document.id);
  EXPECT_EQ(failed->status, IngestionStatus::failed);
  EXPECT_EQ(failed->ingestionError, "broken");
}

// After a restart, what was processing is pending again and listed with every pending one.
TEST_F(ProjectDocumentStoreTest, ResumesWhatWasUnfinished) {
  const ProjectDocument reading = added("a.txt", "f1");
  const ProjectDocument waiting = added("b.txt", "f2");
  const ProjectDocument finished = added("c.txt", "f3");
  ASSERT_TRUE(store->claim(reading.id, "f1"));
  ASSERT_TRUE(store->claim(finished.id, "f3"));
  store->finish(finished.id, "f3", "words");

  std::vector<std::string> resumed;
  for (const auto& document : store->resumeUnfinished()) resumed.push_back(document.name);
  std::sort(resumed.begin(), resumed.end());
  EXPECT_EQ(resumed, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(store->find("project", reading.id)->status, IngestionStatus::pending);
  EXPECT_EQ(store->text(finished.id), "words");
  EXPECT_EQ(store->projectBytes("project"), 30);
  EXPECT_EQ(store->find("project", waiting.id)->status, IngestionStatus::pending);
}

}  // namespace
}  // namespace tavrel::service
