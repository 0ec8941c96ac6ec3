#include "service/api/user_routes.h"

#include "service/api/avatar_images.h"
#include "service/api/user_record.h"
#include "service/projects/project_access.h"

namespace tavrel::service {

namespace {

// A picker shows a short list; a resolve covers a page of ids.
constexpr int searchLimit = 20;
constexpr std::size_t maxResolvedIds = 200;

std::vector<std::string> requestedIds(const json& body) {
  const auto found = body.find("ids");
  if (found == body.end() || !found->is_array() || found->size() > maxResolvedIds) {
    throw invalidField("ids", "ids must be a list of at most 200 ids");
  }
  std::vector<std::string> ids;
  for (const auto& id : *found) {
    if (!id.is_string()) throw invalidField("ids", "each id must be text");
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

}  // namespace

void addUserRoutes(ApiRouter& router, const ServiceContext& context) {
  // Enabled, live accounts by name or e-mail. A project id (the members tab) is taken only from
  // the project's own members.
  router.add("GET", "/api/v1/users/search", Access::signedIn, [&context](Call& call) {
    if (const auto project = call.queryOr("project_id"); !project.empty()) {
      requireProjectRole(context.database, project, call.user().id);
    }
    json users = json::array();
    for (const auto& account : context.accounts.search(call.queryOr("q"), searchLimit * 5)) {
      if (users.size() == searchLimit) break;
      if (!account.enabled) continue;
      users.push_back(publicUser(account));
    }
    return Reply{200, users};
  });

  // Unknown ids are left out; deleted accounts stay, marked, so old names still show.
  router.add("POST", "/api/v1/users/resolve", Access::signedIn, [&context](Call& call) {
    json users = json::array();
    for (const auto& id : requestedIds(call.body())) {
      if (const auto account = context.accounts.findById(id)) users.push_back(publicUser(*account));
    }
    return Reply{200, users};
  });

  // Open, so that an <img> shows it: the stored name is the secret, and only names this service
  // made are read.
  router.add("GET", "/api/v1/avatars/{name}", Access::open, [&context](Call& call) {
    auto picture = readAvatar(context.dataFolder, call.param("name"));
    if (!picture) throw ApiError(404, "avatar_not_found");
    return Reply{200, nullptr,
                 FileReply{std::move(picture->bytes), std::move(picture->contentType)}};
  });

  // Only for the caller and those who share a project with them; others are not found.
  router.add("GET", "/api/v1/users/{user_id}/profile", Access::signedIn, [&context](Call& call) {
    const std::string& id = call.param("user_id");
    const auto account = context.accounts.findById(id);
    if (!account || account->deletedAt ||
        (id != call.user().id && !context.projects.shareAProject(call.user().id, id))) {
      throw ApiError(404, "user_not_found");
    }
    json profile = publicUser(*account);
    profile["created_at"] = account->createdAt;
    profile["company_name"] = nullptr;
    return Reply{200, profile};
  });
}

}  // namespace tavrel::service
