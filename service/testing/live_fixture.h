#pragma once
// What the live socket tests share: one service with a short reconnect grace, a member and a
// stranger, and the sockets' paths. Each test has an owner and a project of its own: a user has
// one live meeting at a time, and the test before may leave one waiting out its grace.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "service/testing/service_process.h"
#include "service/testing/test_socket.h"

namespace tavrel::service::testing {

/// A signed-in user of the test project (or a stranger to it).
struct LiveUser {
  std::string id;
  std::string token;
};

/// One service for the whole suite; every test makes its own owner, project and meetings.
class LiveFixture : public ::testing::Test {
 public:
  /// Seconds a meeting waits for its owner in these tests.
  static constexpr int graceSeconds = 3;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  /// "/api/v1/ws/live/<project>?token=…&client_id=…" followed by `extra` ("&name=value…").
  static std::string ownerPath(const LiveUser& user, const std::string& clientId,
                               const std::string& extra = {});
  /// "/api/v1/ws/recordings/<id>/viewer?token=…".
  static std::string viewerPath(const LiveUser& user, const std::string& recordingId);
  /// Opens a socket on the stream origin.
  static std::unique_ptr<TestSocket> open(const std::string& path);
  /// Opens an owner socket and reads its ready frame; fails the test without one.
  static std::unique_ptr<TestSocket> startMeeting(const std::string& clientId,
                                                  nlohmann::json& ready,
                                                  const std::string& extra = {});

  static std::unique_ptr<ServiceProcess> service;
  static std::string projectId;
  /// The test's own project and its owner, who records the meetings.
  static LiveUser owner;
  static LiveUser member;
  static LiveUser stranger;
};

}  // namespace tavrel::service::testing
