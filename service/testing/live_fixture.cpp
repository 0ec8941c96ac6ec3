#include "service/testing/live_fixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cctype>

namespace tavrel::service::testing {

std::unique_ptr<ServiceProcess> LiveFixture::service;
std::string LiveFixture::projectId;
LiveUser LiveFixture::owner;
LiveUser LiveFixture::member;
LiveUser LiveFixture::stranger;

namespace {

LiveUser signedIn(const nlohmann::json& session) {
  return {session["user"]["id"], session["access_token"]};
}

std::string encoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  return out;
}

// Writes the project straight into the service's database (WAL lets both hold it open).
void addProject(const std::filesystem::path& dataFolder, const std::string& id,
                const std::string& ownerId, const std::string& memberId) {
  SQLite::Database db(dataFolder / "tavrel.db", SQLite::OPEN_READWRITE);
  db.setBusyTimeout(5000);
  SQLite::Statement project(db,
                            "INSERT INTO projects (id, name, owner_id, created_at, updated_at) "
                            "VALUES (?, 'Live tests', ?, '2026-01-01T00:00:00Z', "
                            "'2026-01-01T00:00:00Z')");
  project.bind(1, id);
  project.bind(2, ownerId);
  project.exec();
  SQLite::Statement membership(db,
                               "INSERT INTO project_members (project_id, account_id, role, "
                               "added_at) VALUES (?, ?, 'member', '2026-01-01T00:00:00Z')");
  membership.bind(1, id);
  membership.bind(2, memberId);
  membership.exec();
}

}  // namespace

void LiveFixture::SetUpTestSuite() {
  service = std::make_unique<ServiceProcess>(
      std::vector<std::string>{"--reconnect-grace", std::to_string(graceSeconds)});
  member = signedIn(service->newUser("member@test.local", "Member"));
  stranger = signedIn(service->newUser("stranger@test.local", "Stranger"));
}

void LiveFixture::SetUp() {
  static int tests = 0;
  const std::string number = std::to_string(++tests);
  owner = signedIn(service->newUser("owner-" + number + "@test.local", "Owner"));
  projectId = "live-test-project-" + number;
  addProject(service->dataFolder(), projectId, owner.id, member.id);
}

void LiveFixture::TearDownTestSuite() {
  service.reset();
}

std::string LiveFixture::ownerPath(const LiveUser& user, const std::string& clientId,
                                   const std::string& extra) {
  return "/api/v1/ws/live/" + projectId + "?token=" + encoded(user.token) +
         "&name=Standup&client_id=" + encoded(clientId) + "&app_type=web&app_version=1.0" +
         "&pause_aware=1" + extra;
}

std::string LiveFixture::viewerPath(const LiveUser& user, const std::string& recordingId) {
  return "/api/v1/ws/recordings/" + recordingId + "/viewer?token=" + encoded(user.token);
}

std::unique_ptr<TestSocket> LiveFixture::open(const std::string& path) {
  return std::make_unique<TestSocket>(service->streamPort(), path);
}

std::unique_ptr<TestSocket> LiveFixture::startMeeting(const std::string& clientId,
                                                      nlohmann::json& ready,
                                                      const std::string& extra) {
  auto socket = open(ownerPath(owner, clientId, extra));
  const auto frame = socket->waitFor("ready");
  EXPECT_TRUE(frame) << "no ready frame";
  ready = frame.value_or(nlohmann::json::object());
  return socket;
}

}  // namespace tavrel::service::testing
