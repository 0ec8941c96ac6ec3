#pragma once
// A project's documents: list, upload (a same-named file replaces the document), description,
// delete and download. Members read them; the owner and admins change them.

#include "service/api/context.h"
#include "service/api/router.h"

namespace tavrel::service {

/// Most bytes one project's documents may hold together.
inline constexpr long long maxProjectDocumentBytes = 64LL * 1024 * 1024;

void addProjectDocumentRoutes(ApiRouter& router, ServiceContext& context);

}  // namespace tavrel::service
