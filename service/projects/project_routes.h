#pragma once
// The project calls of the dashboard and the workspace: lists, the record, settings, members,
// deletion and moving under another project.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the "/api/v1/projects..." routes of projects themselves.
void addProjectRoutes(ApiRouter& router, const ServiceContext& context);

}  // namespace tavrel::service
