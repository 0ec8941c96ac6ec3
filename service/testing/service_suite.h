#pragma once
// What the contract suites share: one real service for the whole suite, and the helpers that
// make its users and projects.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "service/testing/service_process.h"

namespace tavrel::service::testing {

/// A signed-in account of the suite's service.
struct TestUser {
  std::string token;
  std::string id;
};

/// Starts the service before the suite's first test and stops it after its last. A suite that
/// needs more set-up defines its own SetUpTestSuite and calls this one first.
class ServiceSuite : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  /// A new enabled account called `name`, signed in; its address is made from the name, so every
  /// name is used once per suite.
  static TestUser user(const std::string& name);
  /// GET `path` as `who`.
  static TestReply get(const TestUser& who, const std::string& path);
  /// Creates a project as `owner` from `body`; fails the test unless it is created.
  static nlohmann::json createProject(const TestUser& owner, const nlohmann::json& body);

  static std::unique_ptr<ServiceProcess> service;
};

}  // namespace tavrel::service::testing
