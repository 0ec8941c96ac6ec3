#pragma once
// The help page's assistant: POST /api/v1/faq/chat.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the help routes.
void addHelpRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
