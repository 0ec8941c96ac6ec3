#include "service/api/auth_routes.h"

#include "service/api/avatar_images.h"
#include "service/api/sessions.h"
#include "service/api/sign_in_channel_routes.h"
#include "service/api/user_record.h"

namespace tavrel::service {

namespace {

constexpr std::size_t minimumPasswordLength = 8;

std::string normalisedEmail(const json& body) {
  std::string email = requireText(body, "email");
  if (email.find('@') == std::string::npos || email.size() > 254) {
    throw invalidField("email", "email is not an e-mail address");
  }
  return email;
}

std::string newPassword(const json& body, std::string_view field) {
  const auto found = body.find(field);
  if (found == body.end() || !found->is_string())
    throw invalidField(field, "a password is required");
  const std::string password = found->get<std::string>();
  if (password.size() < minimumPasswordLength) {
    throw invalidField(field, "Password must be at least 8 characters.");
  }
  return password;
}

Account reload(const ServiceContext& context, const Account& account) {
  const auto fresh = context.accounts.findById(account.id);
  if (!fresh) throw ApiError(401, "not_authenticated");
  return *fresh;
}

// Merges `patch` into one settings entry and answers the user record.
Reply storeSetting(const ServiceContext& context, const Call& call, const char* name, json value) {
  Account account = reload(context, call.user());
  account.settings[name] = std::move(value);
  context.accounts.update(account);
  return {200, userRecord(account)};
}

void addSignInRoutes(ApiRouter& router, const ServiceContext& context) {
  router.add("POST", "/api/v1/auth/login", Access::open, [&context](Call& call) {
    const json body = call.body();
    const Account account = signInWithPassword(context, call.peer, requireText(body, "email"),
                                               givenPassword(body, "password"));
    return Reply{200, openSession(context, account)};
  });

  router.add("POST", "/api/v1/auth/register", Access::open, [&context](Call& call) {
    const json body = call.body();
    Account account;
    account.email = normalisedEmail(body);
    account.name = requireText(body, "name");
    const std::string password = newPassword(body, "password");
    // Counted before the lookup and the hash: each costs the service, and the answer tells
    // whether an address has an account.
    if (const auto wait =
            context.loginThrottle.admitRegistration(call.peer, LoginThrottle::Clock::now())) {
      throw tooManyAttempts(*wait);
    }
    if (const auto existing = context.accounts.findByEmail(account.email)) {
      throw ApiError(
          409, existing->deletedAt ? "account_previously_deleted" : "email_already_registered");
    }
    account.passwordHash = hashPassword(password, context.passwordCost);
    if (!context.accounts.create(account)) throw ApiError(409, "email_already_registered");
    return Reply{201, {{"id", account.id}, {"email", account.email}, {"status", "pending"}}};
  });

  router.add("POST", "/api/v1/auth/refresh", Access::open, [&context](Call& call) {
    const auto token = optionalText(call.body(), "refresh_token");
    if (!token || token->empty()) throw ApiError(401, "invalid_refresh_token");
    return Reply{200, rotateSession(context, *token)};
  });

  router.add("POST", "/api/v1/auth/logout", Access::open, [&context](Call& call) {
    if (const std::string session = currentSessionId(context, call.request); !session.empty()) {
      context.refreshTokens.revokeFamily(session);
      context.accessChanges.announce();
    }
    return Reply{200, {{"ok", true}}};
  });

  router.add("POST", "/api/v1/auth/delete-pending-account", Access::open, [&context](Call& call) {
    const json body = call.body();
    const Account account = checkPassword(context, call.peer, requireText(body, "email"),
                                          givenPassword(body, "password"));
    if (account.enabled) throw ApiError(409, "account_already_active");
    context.accounts.erase(account.id);
    return Reply{200, {{"ok", true}}};
  });

  // No mail leaves this machine: a forgotten password becomes a request an administrator
  // approves (the answer never tells whether the address has an account).
  router.add("POST", "/api/v1/auth/forgot-password", Access::open, [](Call& call) {
    requireText(call.body(), "email");
    return Reply{200, {{"ok", true}}};
  });

  router.add("POST", "/api/v1/auth/visit", Access::signedIn, [](Call& call) {
    requireText(call.body(), "device_id");
    return Reply{200, {{"ok", true}}};
  });
}

void addOwnAccountRoutes(ApiRouter& router, const ServiceContext& context) {
  router.add("GET", "/api/v1/auth/me", Access::signedIn, [](Call& call) {
    return Reply{200, userRecord(call.user())};
  });

  router.add("PATCH", "/api/v1/auth/me", Access::signedIn, [&context](Call& call) {
    Account account = reload(context, call.user());
    account.name = requireText(call.body(), "name");
    context.accounts.update(account);
    return Reply{200, userRecord(account)};
  });

  router.add("DELETE", "/api/v1/auth/me", Access::signedIn, [&context](Call& call) {
    Account account = reload(context, call.user());
    if (!verifyPassword(givenPassword(call.body(), "password"), account.passwordHash)) {
      throw ApiError(400, "invalid_password");
    }
    if (account.isAdmin) throw ApiError(400, "admin_cannot_self_delete");
    account.deletedAt = nowText();
    // The picture goes with the account: its address stays open to anyone who kept it.
    const std::string picture = account.avatarFile;
    account.avatarFile.clear();
    context.accounts.update(account);
    removeAvatar(context.dataFolder, picture);
    context.refreshTokens.revokeAccount(account.id);
    context.accessChanges.announce();
    return Reply{200, {{"ok", true}}};
  });

  // The picture replaces the old one, whose file goes with it.
  router.add("POST", "/api/v1/auth/me/avatar", Access::signedIn, [&context](Call& call) {
    const MultipartForm form = call.form();
    const auto files = form.files("file");
    if (files.size() != 1) throw invalidField("file", "one image file is required");
    Account account = reload(context, call.user());
    const std::string previous = account.avatarFile;
    account.avatarFile = storeAvatar(context.dataFolder, files.front()->data);
    context.accounts.update(account);
    removeAvatar(context.dataFolder, previous);
    return Reply{200, userRecord(account)};
  });

  router.add("POST", "/api/v1/auth/change-password", Access::signedIn, [&context](Call& call) {
    const json body = call.body();
    Account account = reload(context, call.user());
    if (!verifyPassword(givenPassword(body, "current_password"), account.passwordHash)) {
      throw ApiError(400, "invalid_password");
    }
    account.passwordHash = hashPassword(newPassword(body, "new_password"), context.passwordCost);
    account.forceChangePassword = false;
    context.accounts.update(account);
    // Whoever else holds a sign-in may have learnt the old password: only this one stays.
    context.refreshTokens.revokeAccountExcept(account.id, currentSessionId(context, call.request));
    context.accessChanges.announce();
    return Reply{200, {{"ok", true}}};
  });

  router.add("GET", "/api/v1/auth/me/style", Access::signedIn, [](Call& call) {
    const json style = userRecord(call.user())["ui_style"];
    return Reply{200,
                 {{"font_size", style.value("font_size", json(nullptr))},
                  {"font_family", style.value("font_family", json(nullptr))}}};
  });

  router.add("PATCH", "/api/v1/auth/me/style", Access::signedIn, [&context](Call& call) {
    json style = call.user().settings.value("ui_style", json::object());
    const json changes = call.body();
    for (const auto& [name, value] : changes.items()) style[name] = value;
    return storeSetting(context, call, "ui_style", style);
  });

  router.add("PATCH", "/api/v1/auth/me/preferences", Access::signedIn, [&context](Call& call) {
    const json body = call.body();
    Account account = reload(context, call.user());
    for (const char* name : {"language", "timezone"}) {
      if (const auto value = optionalText(body, name)) account.settings[name] = *value;
    }
    context.accounts.update(account);
    return Reply{200, userRecord(account)};
  });

  router.add("PATCH", "/api/v1/auth/me/recording-layout", Access::signedIn, [&context](Call& call) {
    const json layout = call.body();
    const auto version = layout.find("version");
    const auto arrangement = layout.find("layout");
    if (version == layout.end() || !version->is_number_integer() || *version != 1 ||
        arrangement == layout.end() || !arrangement->is_object()) {
      throw invalidField("layout", "a layout of version 1 is required");
    }
    return storeSetting(context, call, "recording_dock_layout", layout);
  });

  router.add("PATCH", "/api/v1/auth/me/summary-template", Access::signedIn, [&context](Call& call) {
    const auto id = optionalText(call.body(), "template_id");
    return storeSetting(context, call, "summary_template_id", id ? json(*id) : json(nullptr));
  });
}

}  // namespace

void addAuthRoutes(ApiRouter& router, const ServiceContext& context) {
  addSignInRoutes(router, context);
  addOwnAccountRoutes(router, context);
  addSignInChannelRoutes(router, context);
}

}  // namespace tavrel::service
