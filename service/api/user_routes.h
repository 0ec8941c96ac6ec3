#pragma once
// Other users as the member pickers and the member profile page see them.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the "/api/v1/users/..." routes.
void addUserRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
