#include "service/projects/history_routes.h"

#include "service/projects/project_access.h"

namespace tavrel::service {

namespace {

HistoryQuery pageOf(const Call& call) {
  HistoryQuery query;
  query.page = call.queryInt("page", 1, 1, 1'000'000);
  query.pageSize = call.queryInt("page_size", 20, 1, 100);
  query.text = call.queryOr("q");
  return query;
}

json pageReply(const HistoryPage& page, const HistoryQuery& query) {
  return {{"items", page.items}, {"total", page.total}, {"page", query.page}};
}

}  // namespace

void addHistoryRoutes(ApiRouter& router, const ServiceContext& context) {
  // What the caller did, in every project, deleted ones included.
  router.add("GET", "/api/v1/history", Access::signedIn, [&context](Call& call) {
    HistoryQuery query = pageOf(call);
    query.actorId = call.user().id;
    return Reply{200, pageReply(context.projectHistory.page(query), query)};
  });

  router.add("GET", "/api/v1/projects/{project_id}/history", Access::signedIn,
             [&context](Call& call) {
               requireProjectRole(context.database, call.param("project_id"), call.user().id);
               HistoryQuery query = pageOf(call);
               query.projectId = call.param("project_id");
               return Reply{200, pageReply(context.projectHistory.page(query), query)};
             });
}

}  // namespace tavrel::service
