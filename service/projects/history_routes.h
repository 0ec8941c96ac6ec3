#pragma once
// Activity history: a project's log, and the caller's own activity across projects.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds "/api/v1/history" and "/api/v1/projects/{project_id}/history".
void addHistoryRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
