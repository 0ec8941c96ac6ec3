#include "service/testing/service_suite.h"

#include <algorithm>

namespace tavrel::service::testing {

std::unique_ptr<ServiceProcess> ServiceSuite::service;

void ServiceSuite::SetUpTestSuite() {
  service = std::make_unique<ServiceProcess>();
}

void ServiceSuite::TearDownTestSuite() {
  service.reset();
}

TestUser ServiceSuite::user(const std::string& name) {
  std::string local = name;
  std::replace(local.begin(), local.end(), ' ', '.');
  const nlohmann::json session = service->newUser(local + "@suite.test", name);
  return {session["access_token"], session["user"]["id"]};
}

TestReply ServiceSuite::get(const TestUser& who, const std::string& path) {
  return service->call("GET", path, nullptr, who.token);
}

nlohmann::json ServiceSuite::createProject(const TestUser& owner, const nlohmann::json& body) {
  const TestReply reply = service->call("POST", "/api/v1/projects", body, owner.token);
  EXPECT_EQ(reply.status, 201) << reply.body.dump();
  return reply.body;
}

}  // namespace tavrel::service::testing
