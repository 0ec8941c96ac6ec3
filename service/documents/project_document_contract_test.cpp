// A project's documents against the real service on loopback: upload, ingestion to done or
// failed, replacement, descriptions, downloads, limits, and who may do what.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "service/documents/project_document_routes.h"
#include "service/meetings/document_files.h"
#include "service/storage/database.h"
#include "service/storage/sqlite_rows.h"
#include "service/testing/service_suite.h"

namespace tavrel::service {
namespace {

using nlohmann::json;
using User = testing::TestUser;
using testing::ServiceProcess;

const std::filesystem::path fixtures = TAVREL_DOCUMENT_TESTDATA;

std::string fixture(const std::string& name) {
  std::ifstream in(fixtures / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

httplib::Result upload(const ServiceProcess& service, const std::string& projectId,
                       const std::string& fileName, const std::string& bytes,
                       const std::string& token) {
  const std::string body = "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                           fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                           bytes + "\r\n--B--\r\n";
  httplib::Client client(service.apiOrigin());
  return client.Post("/api/v1/projects/" + projectId + "/documents",
                     {{"Authorization", "Bearer " + token}}, body,
                     "multipart/form-data; boundary=B");
}

std::string documentsPath(const std::string& projectId) {
  return "/api/v1/projects/" + projectId + "/documents";
}

// The document once its ingestion has ended (done or failed). Ingestion runs on its own thread,
// so this asks again until it has; the test's own time limit ends a hang.
json ingested(const ServiceProcess& service, const std::string& projectId,
              const std::string& documentId, const std::string& token) {
  for (;;) {
    const auto list = service.call("GET", documentsPath(projectId), nullptr, token);
    for (const auto& document : list.body) {
      if (document["id"] != documentId) continue;
      const std::string status = document["ingestion_status"];
      if (status == "done" || status == "failed") return document;
      EXPECT_TRUE(status == "pending" || status == "processing") << status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class ProjectDocumentContract : public testing::ServiceSuite {
 protected:
  static void SetUpTestSuite() {
    ServiceSuite::SetUpTestSuite();
    owner = user("Doc Owner");
    admin = user("Doc Admin");
    member = user("Doc Member");
    stranger = user("Doc Stranger");
    projectId = createProject(owner, {{"name", "Library"},
                                      {"members",
                                       {{{"user_id", admin.id}, {"role", "admin"}},
                                        {{"user_id", member.id}, {"role", "member"}}}}})["id"];
  }

  static json uploaded(const std::string& fileName, const std::string& bytes,
                       const User& who = owner, int status = 201) {
    const auto reply = upload(*service, projectId, fileName, bytes, who.token);
    EXPECT_TRUE(reply);
    if (!reply) return nullptr;
    EXPECT_EQ(reply->status, status) << reply->body;
    return json::parse(reply->body);
  }

  static User owner, admin, member, stranger;
  static std::string projectId;
};
User ProjectDocumentContract::owner, ProjectDocumentContract::admin,
    ProjectDocumentContract::member, ProjectDocumentContract::stranger;
std::string ProjectDocumentContract::projectId;

// Uploaded files go pending and reach "done" in the background with their text read; a file
// whose content is not what its name says reaches "failed" with the reason.
TEST_F(ProjectDocumentContract, UploadsAreIngestedToDoneOrFailed) {
  struct Case {
    const char* file;
    const char* status;
    const char* reason;
  };
  const Case cases[] = {{"budget.pdf", "done", ""},
                        {"festival.docx", "done", ""},
                        {"orchard.pptx", "done", ""},
                        {"invoice.xlsx", "done", ""},
                        {"notes.txt", "done", ""},
                        {"zip-bomb.docx", "failed", "unpacks to more than 64 MiB"},
                        {"not-a.pdf", "failed", "not a PDF"},
                        {"latin1.txt", "failed", "not UTF-8"}};
  for (const auto& [file, status, reason] : cases) {
    const json created = uploaded(file, fixture(file), admin);
    EXPECT_EQ(created["name"], file);
    EXPECT_EQ(created["replaced"], false);
    const json document = ingested(*service, projectId, created["id"], member.token);
    EXPECT_EQ(document["ingestion_status"], status) << file;
    if (*reason != '\0') {
      EXPECT_NE(document["ingestion_error"].get<std::string>().find(reason), std::string::npos)
          << document.dump();
    } else {
      EXPECT_TRUE(document["ingestion_error"].is_null()) << document.dump();
    }
  }
  const auto stored =
      std::distance(std::filesystem::directory_iterator(documentFolder(service->dataFolder())), {});
  EXPECT_GE(stored, static_cast<long>(std::size(cases)));
}

// A file with a document's name replaces it: same id, new bytes, pending again, the old file
// gone; descriptions change; a deleted document and its file are gone.
TEST_F(ProjectDocumentContract, ReplacesEditsDeletesAndDownloads) {
  const json first = uploaded("plan.md", "# First plan\n");
  ingested(*service, projectId, first["id"], owner.token);
  const json second = uploaded("plan.md", "# Second plan\n", owner, 200);
  EXPECT_EQ(second["id"], first["id"]);
  EXPECT_EQ(second["replaced"], true);
  EXPECT_EQ(ingested(*service, projectId, first["id"], owner.token)["ingestion_status"], "done");
  const std::string path = documentsPath(projectId) + "/" + first["id"].get<std::string>();

  const auto download = service->call("GET", path + "/download", nullptr, member.token);
  EXPECT_EQ(download.status, 200);
  EXPECT_EQ(download.body, "# Second plan\n");
  EXPECT_EQ(download.headers.at("Content-Type"), "text/markdown");
  EXPECT_EQ(download.headers.at("Content-Disposition"),
            "attachment; filename=\"plan.md\"; filename*=UTF-8''plan.md");

  const auto described =
      service->call("PATCH", path, {{"description", "The plan for spring"}}, admin.token);
  EXPECT_EQ(described.status, 200) << described.body.dump();
  EXPECT_EQ(described.body["description"], "The plan for spring");
  EXPECT_EQ(
      service->call("PATCH", path, {{"description", std::string(2001, 'x')}}, owner.token).status,
      422);

  EXPECT_EQ(service->call("DELETE", path, nullptr, owner.token).status, 204);
  EXPECT_EQ(service->call("GET", path + "/download", nullptr, owner.token).status, 404);
  EXPECT_EQ(service->call("DELETE", path, nullptr, owner.token).status, 404);
  for (const auto& document : get(owner, documentsPath(projectId)).body) {
    EXPECT_NE(document["id"], first["id"]);
  }
}

// Every file comes back as an attachment that is never sniffed, HTML and SVG included, with
// the type it was stored as.
TEST_F(ProjectDocumentContract, DownloadsAreAttachmentsNeverPages) {
  for (const char* name : {"page.html", "drawing.xml", "evil.htm"}) {
    const json created = uploaded(name, fixture("page.html"));
    const auto reply = service->call(
        "GET", documentsPath(projectId) + "/" + created["id"].get<std::string>() + "/download",
        nullptr, member.token);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.headers.at("Content-Disposition").starts_with("attachment;")) << name;
    EXPECT_EQ(reply.headers.at("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(reply.headers.at("Content-Security-Policy"), "sandbox");
    EXPECT_EQ(reply.headers.at("Content-Type"), created["mime"]);
  }
}

// Strangers learn nothing, members only read, and what a client sends is checked before
// anything is stored: the format, the name, the size of one file and of the project.
TEST_F(ProjectDocumentContract, RefusesStrangersMembersAndBadUploads) {
  const json created = uploaded("shared.txt", "shared words");
  const std::string path = documentsPath(projectId) + "/" + created["id"].get<std::string>();
  EXPECT_EQ(get(stranger, documentsPath(projectId)).status, 404);
  EXPECT_EQ(get(stranger, path + "/download").status, 404);
  EXPECT_EQ(service->call("DELETE", path, nullptr, stranger.token).status, 404);
  const json strangersOwn = createProject(stranger, {{"name", "Elsewhere"}});
  EXPECT_EQ(get(stranger, documentsPath(strangersOwn["id"]) + "/" +
                              created["id"].get<std::string>() + "/download")
                .status,
            404);

  EXPECT_EQ(service->call("DELETE", path, nullptr, member.token).status, 403);
  EXPECT_EQ(service->call("PATCH", path, {{"description", "x"}}, member.token).status, 403);

  struct Case {
    std::string fileName;
    std::string bytes;
    const User* who;
    int status;
  };
  const Case cases[] = {
      {"notes.txt", "x", &member, 403},
      {"notes.txt", "x", &stranger, 404},
      {"letter.rtf", "{\\rtf1}", &owner, 415},
      {"\xff\xfe.txt", "x", &owner, 422},
      {"", "x", &owner, 422},
      {"big.txt", std::string(maxDocumentBytes + 1, 'x'), &owner, 413},
  };
  for (const auto& [fileName, bytes, who, status] : cases) {
    const auto reply = upload(*service, projectId, fileName, bytes, who->token);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, status) << fileName << ": " << reply->body;
  }
  const auto tooBig =
      upload(*service, projectId, "big.txt", std::string(maxDocumentBytes + 1, 'x'), owner.token);
  EXPECT_NE(json::parse(tooBig->body)["detail"].get<std::string>().find("8 MiB"),
            std::string::npos);

  // Eight files of 8 MiB fill a project's 64 MiB; the ninth is refused.
  const json full = createProject(owner, {{"name", "Full"}});
  const std::string eightMiB(maxDocumentBytes, 'y');
  for (int index = 0; index < 8; ++index) {
    const auto reply = upload(*service, full["id"], "part" + std::to_string(index) + ".log",
                              eightMiB, owner.token);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 201) << reply->body;
  }
  const auto over = upload(*service, full["id"], "more.log", "z", owner.token);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 413);
  EXPECT_NE(json::parse(over->body)["detail"].get<std::string>().find("64 MiB"), std::string::npos);
  // Replacing a document counts its new bytes instead of its old ones.
  EXPECT_EQ(upload(*service, full["id"], "part0.log", "smaller", owner.token)->status, 200);
}

// Uploads, description changes and deletions are written to the project's history and told to
// the other members, unless the project turns document notifications off.
TEST_F(ProjectDocumentContract, ChangesAreTold) {
  const auto types = [](const User& who) {
    std::vector<std::string> found;
    const auto list = get(who, "/api/v1/notifications?limit=50");
    for (const auto& item : list.body["items"]) {
      if (item["data"].value("document_name", "") == "minutes.txt") found.push_back(item["type"]);
    }
    return found;
  };
  const json created = uploaded("minutes.txt", "Minutes", admin);
  const std::string path = documentsPath(projectId) + "/" + created["id"].get<std::string>();
  EXPECT_EQ(service->call("PATCH", path, {{"description", "Signed"}}, admin.token).status, 200);
  EXPECT_EQ(service->call("DELETE", path, nullptr, admin.token).status, 204);
  const std::vector<std::string> told = {"project_document_deleted",
                                         "project_document_description_updated",
                                         "project_document_uploaded"};
  EXPECT_EQ(types(owner), told);
  EXPECT_EQ(types(member), told);
  EXPECT_TRUE(types(admin).empty());

  const json quiet =
      createProject(admin, {{"name", "Quiet"},
                            {"members", {{{"user_id", member.id}, {"role", "member"}}}},
                            {"notify_config", {{{"key", "document"}, {"value", false}}}}});
  ASSERT_EQ(upload(*service, quiet["id"], "minutes.txt", "Quiet minutes", admin.token)->status,
            201);
  EXPECT_EQ(types(member), told);
  const auto history =
      get(admin, "/api/v1/projects/" + quiet["id"].get<std::string>() + "/history");
  EXPECT_NE(history.body.dump().find("project_document_uploaded"), std::string::npos)
      << history.body.dump();
}

// A document left in processing by a stopped service is read again at the next start, so none
// stays in processing.
TEST(ProjectDocumentRestart, ResumesWhatWasInFlight) {
  const auto folder = std::filesystem::temp_directory_path() / ("tavrel-docs-" + newId());
  std::string token, projectId, documentId;
  {
    ServiceProcess first({}, folder);
    token = first.newUser("restart@docs.test")["access_token"];
    projectId = first.call("POST", "/api/v1/projects", {{"name", "Restart"}}, token).body["id"];
    const auto reply = upload(first, projectId, "notes.txt", fixture("notes.txt"), token);
    ASSERT_TRUE(reply);
    documentId = json::parse(reply->body)["id"];
    ingested(first, projectId, documentId, token);
  }
  {
    Database database(folder / "tavrel.db", builtInMigrations());
    database.run([&](SQLite::Database& db) {
      execute(
          db,
          "UPDATE project_documents SET ingestion_status = 'processing', text = NULL WHERE id = ?",
          documentId);
    });
  }
  ServiceProcess second({}, folder);
  token = second.signIn("restart@docs.test", "password-of-Test User")["access_token"];
  const json document = ingested(second, projectId, documentId, token);
  EXPECT_EQ(document["ingestion_status"], "done");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavrel::service
