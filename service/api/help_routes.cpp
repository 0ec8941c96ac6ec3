#include "service/api/help_routes.h"

#include "service/api/help_answer.h"

namespace tavrel::service {

namespace {

// A question is one chat line; the page sends at most eight earlier messages with it.
constexpr std::size_t maxQuestionCharacters = 2000;
constexpr std::size_t maxHistoryMessages = 8;
constexpr std::size_t maxHistoryCharacters = 8000;

std::string requestedLanguage(const json& body) {
  const std::string language = optionalText(body, "language").value_or("en");
  if (helpEntries(language).empty()) {
    throw invalidField("language", "language must be one of en, ja and vi");
  }
  return language;
}

// The history is not needed to find an entry, but a malformed one is still the caller's fault.
void checkHistory(const json& body) {
  const auto history = body.find("history");
  if (history == body.end() || history->is_null()) return;
  if (!history->is_array() || history->size() > maxHistoryMessages) {
    throw invalidField("history", "history must be a list of at most 8 messages");
  }
  for (const auto& message : *history) {
    if (!message.is_object()) throw invalidField("history", "each message must be an object");
    const std::string role = requireText(message, "role");
    if (role != "user" && role != "assistant") {
      throw invalidField("history", "role must be user or assistant");
    }
    requireTextUpTo(message, "content", maxHistoryCharacters);
  }
}

}  // namespace

void addHelpRoutes(ApiRouter& router, const ServiceContext&) {
  router.add("POST", "/api/v1/faq/chat", Access::signedIn, [](Call& call) {
    const json body = call.body();
    const std::string message = requireTextUpTo(body, "message", maxQuestionCharacters);
    const std::string language = requestedLanguage(body);
    checkHistory(body);
    return Reply{200, {{"answer", helpAnswer(language, message)}}};
  });
}

}  // namespace tavrel::service
