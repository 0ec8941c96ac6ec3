#pragma once
// The summary templates the meeting page chooses from: the built-in ones and each user's own,
// and the preview of the fixed prompt parts the summariser adds around them.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Adds the "/api/v1/summary-templates" calls.
void addSummaryTemplateRoutes(ApiRouter& router, ServiceContext& context);

}  // namespace tavrel::service
