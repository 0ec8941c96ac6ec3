#include "service/api/admin_routes.h"

#include "service/api/user_record.h"

namespace tavrel::service {

namespace {

json adminView(const Account& account) {
  json view = userRecord(account);
  view["enabled"] = account.enabled;
  view["is_locked"] = account.locked;
  return view;
}

}  // namespace

void addAdminRoutes(ApiRouter& router, const ServiceContext& context) {
  router.add("GET", "/api/v1/master/users", Access::admin, [&context](Call& call) {
    const long long page = call.queryInt("page", 1, 1, 1'000'000);
    const long long pageSize = call.queryInt("page_size", 10, 1, 200);
    const auto all = context.accounts.search(call.queryOr("q"), 100'000);
    json items = json::array();
    for (std::size_t i = (page - 1) * pageSize;
         i < all.size() && items.size() < static_cast<std::size_t>(pageSize); ++i) {
      items.push_back(adminView(all[i]));
    }
    return Reply{200, {{"items", items}, {"total", all.size()}, {"page", page}}};
  });

  // An administrator that is enabled and not locked cannot be changed here; a pending account
  // is enabled with `enabled` true, an enabled one locked or unlocked with `is_locked`.
  router.add("PATCH", "/api/v1/master/users/{user_id}/status", Access::admin,
             [&context](Call& call) {
               auto account = context.accounts.findById(call.param("user_id"));
               if (!account || account->deletedAt) throw ApiError(404, "user_not_found");
               if (account->isAdmin && account->enabled && !account->locked) {
                 throw ApiError(400, "admin_status_locked");
               }
               const json body = call.body();
               if (const auto enabled = body.find("enabled");
                   enabled != body.end() && enabled->is_boolean()) {
                 account->enabled = enabled->get<bool>();
               }
               if (const auto locked = body.find("is_locked");
                   locked != body.end() && locked->is_boolean()) {
                 account->locked = locked->get<bool>();
               }
               context.accounts.update(*account);
               if (!account->enabled || account->locked) {
                 context.refreshTokens.revokeAccount(account->id);
                 context.accessChanges.announce();
               }
               return Reply{200, adminView(*account)};
             });
}

}  // namespace tavrel::service
