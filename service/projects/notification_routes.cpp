#include "service/projects/notification_routes.h"

namespace tavrel::service {

namespace {

// More ids than the menu ever shows in one request is a malformed request.
constexpr std::size_t maxIdsPerRequest = 500;

json latestReply(NotificationStore& notifications, const std::string& accountId, int limit) {
  json items = json::array();
  for (const auto& notification : notifications.latest(accountId, limit)) {
    items.push_back(notificationJson(notification));
  }
  return {{"items", items}, {"unread_count", notifications.unreadCount(accountId)}};
}

std::vector<std::string> notificationIds(const json& body) {
  const auto found = body.find("notification_ids");
  if (found == body.end() || found->is_null()) return {};
  if (!found->is_array() || found->size() > maxIdsPerRequest) {
    throw invalidField("notification_ids", "notification_ids must be a list of at most 500 ids");
  }
  std::vector<std::string> ids;
  for (const auto& id : *found) {
    if (!id.is_string()) throw invalidField("notification_ids", "each id must be text");
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

}  // namespace

void addNotificationRoutes(ApiRouter& router, const ServiceContext& context) {
  router.add("GET", "/api/v1/notifications", Access::signedIn, [&context](Call& call) {
    const auto limit = static_cast<int>(call.queryInt("limit", 20, 1, 100));
    return Reply{200, latestReply(context.notifications, call.user().id, limit)};
  });

  router.add("GET", "/api/v1/notifications/unread-count", Access::signedIn, [&context](Call& call) {
    return Reply{200, {{"unread_count", context.notifications.unreadCount(call.user().id)}}};
  });

  // Without ids (the menu's "Mark read") every notification of the caller is read.
  router.add("PATCH", "/api/v1/notifications/read", Access::signedIn, [&context](Call& call) {
    context.notifications.markRead(call.user().id, notificationIds(call.body()));
    return Reply{200, latestReply(context.notifications, call.user().id, 20)};
  });
}

}  // namespace tavrel::service
