#pragma once
// The summary templates the meeting page chooses from. Only the built-in ones exist so far.

#include "service/api/router.h"

namespace tavrel::service {

/// Adds GET "/api/v1/summary-templates".
void addSummaryTemplateRoutes(ApiRouter& router);

}  // namespace tavrel::service
