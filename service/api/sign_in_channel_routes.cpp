#include "service/api/sign_in_channel_routes.h"

#include <sodium.h>

#include <memory>
#include <regex>

#include "base/text.h"
#include "service/api/sessions.h"
#include "service/storage/sign_in_channels.h"

namespace tavrel::service {

namespace {

constexpr long long qrLifetimeSeconds = 120;
constexpr long long codeLifetimeSeconds = 300;

std::string field(const json& body, std::string_view name) {
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string challengeOf(const std::string& verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                     verifier.size());
  return base64Url(digest, sizeof digest);
}

// A new code for the extension, sent back in the redirect address the page opens.
Reply grantCode(SignInChannelStore& store, const Account& account, const json& body) {
  const std::string clientId = field(body, "client_id"), redirect = field(body, "redirect_uri"),
                    challenge = field(body, "code_challenge"), state = field(body, "state");
  if (!isValidExtensionRequest(clientId, redirect, challenge, field(body, "code_challenge_method"),
                               state)) {
    throw ApiError(400, "invalid_oauth_request");
  }
  const std::string code = newSecret();
  store.addCode(secretHash(code), {account.id, clientId, redirect, challenge,
                                   timeTextIn(codeLifetimeSeconds), false});
  return {200,
          {{"redirect_url",
            redirect + "?code=" + code + "&state=" + text::escapeQueryComponent(state)}}};
}

void addQrRoutes(ApiRouter& router, const ServiceContext& context,
                 const std::shared_ptr<SignInChannelStore>& store) {
  router.add("POST", "/api/v1/auth/qr-login/tokens", Access::signedIn, [store](Call& call) {
    const std::string token = newSecret();
    store->addQr({newId(), call.user().id, "issued", "", "", timeTextIn(qrLifetimeSeconds)},
                 secretHash(token));
    return Reply{200, {{"token", token}, {"expires_in", qrLifetimeSeconds}}};
  });

  router.add("GET", "/api/v1/auth/qr-login/pending", Access::signedIn, [store](Call& call) {
    json items = json::array();
    for (const QrSignIn& request : store->pendingQr(call.user().id, nowText())) {
      items.push_back(
          {{"id", request.id}, {"device", request.device}, {"ip_address", request.ipAddress}});
    }
    return Reply{200, items};
  });

  for (const auto& [action, status] : {std::pair{"approve", "approved"}, {"reject", "rejected"}}) {
    router.add(
        "POST", std::string("/api/v1/auth/qr-login/{request_id}/") + action, Access::signedIn,
        [store, status](Call& call) {
          const auto request = store->qrById(call.param("request_id"));
          if (!request || request->accountId != call.user().id) {
            throw ApiError(404, "qr_request_not_found");
          }
          if (request->expiresAt <= nowText() || !store->moveQr(request->id, "scanned", status)) {
            throw ApiError(409, "qr_request_not_pending");
          }
          return Reply{200, {{"status", status}}};
        });
  }

  // The scanning device: it reports the code, then asks for its session until the account
  // that showed the code answers. The code works once.
  router.add("POST", "/api/v1/auth/qr-login/scan", Access::open, [store](Call& call) {
    const json body = call.body();
    const auto request = store->qrByToken(secretHash(requireText(body, "token")));
    if (!request || request->expiresAt <= nowText()) throw ApiError(410, "qr_code_expired");
    std::string device = field(body, "device").substr(0, 200);
    if (device.empty()) device = "Unknown device";
    if (!store->moveQr(request->id, "issued", "scanned", device, call.peer)) {
      throw ApiError(409, "qr_code_used");
    }
    return Reply{200, {{"status", "scanned"}}};
  });

  router.add("POST", "/api/v1/auth/qr-login/session", Access::open, [store, &context](Call& call) {
    const auto request = store->qrByToken(secretHash(requireText(call.body(), "token")));
    if (!request || request->expiresAt <= nowText() || request->status == "used") {
      throw ApiError(410, "qr_code_expired");
    }
    if (request->status == "rejected") throw ApiError(403, "qr_sign_in_rejected");
    if (request->status != "approved") {
      return Reply{202, {{"status", request->status}}};
    }
    const auto account = context.accounts.findById(request->accountId);
    if (!account || !mayUseService(*account) || !store->moveQr(request->id, "approved", "used")) {
      throw ApiError(410, "qr_code_expired");
    }
    return Reply{200, openSession(context, *account)};
  });
}

void addExtensionRoutes(ApiRouter& router, const ServiceContext& context,
                        const std::shared_ptr<SignInChannelStore>& store) {
  router.add("POST", "/api/v1/extension/oauth/authorize", Access::signedIn,
             [store](Call& call) { return grantCode(*store, call.user(), call.body()); });

  router.add("POST", "/api/v1/extension/oauth/authorize-account", Access::open,
             [store, &context](Call& call) {
               const json body = call.body();
               const Account account = signInWithPassword(
                   context, call.peer, requireText(body, "email"), givenPassword(body, "password"));
               return grantCode(*store, account, body);
             });

  router.add("POST", "/api/v1/extension/oauth/token", Access::open, [store, &context](Call& call) {
    const json body = call.body();
    const auto code = store->takeCode(secretHash(requireText(body, "code")));
    if (!code || code->expiresAt <= nowText() || code->clientId != field(body, "client_id") ||
        code->redirectUri != field(body, "redirect_uri") ||
        challengeOf(field(body, "code_verifier")) != code->codeChallenge) {
      throw ApiError(400, "invalid_grant");
    }
    const auto account = context.accounts.findById(code->accountId);
    if (!account || !mayUseService(*account)) throw ApiError(400, "invalid_grant");
    return Reply{200, openSession(context, *account)};
  });
}

}  // namespace

bool isValidExtensionRequest(const std::string& clientId, const std::string& redirectUri,
                             const std::string& challenge, const std::string& method,
                             const std::string& state) {
  static const std::regex redirectShape("https://([a-p]{32})\\.chromiumapp\\.org/oauth2");
  static const std::regex challengeShape("[A-Za-z0-9_-]{43,128}");
  std::smatch match;
  return std::regex_match(redirectUri, match, redirectShape) &&
         clientId == "chrome-extension:" + match[1].str() && method == "S256" &&
         std::regex_match(challenge, challengeShape) && state.size() >= 16 && state.size() <= 512;
}

void addSignInChannelRoutes(ApiRouter& router, const ServiceContext& context) {
  const std::shared_ptr<SignInChannelStore> store = sqliteSignInChannelStore(context.database);
  addQrRoutes(router, context, store);
  addExtensionRoutes(router, context, store);
}

}  // namespace tavrel::service
