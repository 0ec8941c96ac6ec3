#pragma once
// The bell menu's calls: the latest notifications, the unread count, and marking them read.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the "/api/v1/notifications..." routes.
void addNotificationRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
