#pragma once
// The administrator's account management: the user list and enabling, locking and unlocking.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the "/api/v1/master/users..." routes.
void addAdminRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
