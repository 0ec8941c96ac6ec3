#pragma once
// Sign-in, accounts and the signed-in user's own settings.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the "/api/v1/auth/..." and "/api/v1/extension/..." routes.
void addAuthRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
