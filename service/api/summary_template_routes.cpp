#include "service/api/summary_template_routes.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace tavrel::service {

namespace {

constexpr std::size_t longestName = 100;
constexpr std::size_t longestPrompt = 8000;
constexpr std::array<const char*, 4> piiTypes = {"phone", "address", "email", "birthdate"};
constexpr std::array<const char*, 3> handlings = {"remove", "mask", "replace"};

json builtIn(const char* id, const char* name, const char* prompt) {
  return {{"id", id},
          {"scope", "builtin"},
          {"name", name},
          {"prompt", prompt},
          {"privacy", {{"pii_types", json::array()}, {"handling", "mask"}}}};
}

json builtInTemplates() {
  return json::array({
      builtIn("concise", "Concise",
              "Summarise the meeting in at most five bullet points: the decisions made and the "
              "next steps with their owners."),
      builtIn("standard", "Standard",
              "Summarise the meeting with a short overview, the main topics discussed, the "
              "decisions made, and the action items with owners and due dates."),
      builtIn("detailed", "Detailed",
              "Write a detailed summary of the meeting: an overview, each topic with the points "
              "raised and who raised them, the decisions and their reasons, open questions, and "
              "the action items with owners and due dates."),
  });
}

bool isBuiltIn(const std::string& id) {
  for (const auto& entry : builtInTemplates()) {
    if (entry["id"] == id) return true;
  }
  return false;
}

template <std::size_t Size>
bool isOneOf(const std::string& value, const std::array<const char*, Size>& allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// The rules in their normal form: known information types once each, banned words trimmed with
// blank ones dropped (the list left out when empty), handling "mask" unless given.
json privacyRules(const json& body) {
  const auto found = body.find("privacy");
  if (found == body.end() || found->is_null()) {
    return {{"pii_types", json::array()}, {"handling", "mask"}};
  }
  if (!found->is_object()) throw invalidField("privacy", "privacy must be an object");
  const json& given = *found;
  json types = json::array();
  const json givenTypes = given.value("pii_types", json::array());
  if (!givenTypes.is_array()) throw invalidField("privacy", "pii_types must be a list");
  for (const auto& type : givenTypes) {
    if (!type.is_string() || !isOneOf(type.get<std::string>(), piiTypes)) {
      throw invalidField("privacy", "unknown personal information type");
    }
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  }
  const json handlingValue = given.value("handling", json("mask"));
  if (!handlingValue.is_string() || !isOneOf(handlingValue.get<std::string>(), handlings)) {
    throw invalidField("privacy", "handling must be remove, mask or replace");
  }
  json rules = {{"pii_types", types}, {"handling", handlingValue}};
  json words = json::array();
  const json givenWords = given.value("ng_words", json::array());
  if (!givenWords.is_array()) throw invalidField("privacy", "ng_words must be a list");
  for (const auto& entry : givenWords) {
    if (!entry.is_object() || !entry.value("word", json()).is_string()) {
      throw invalidField("privacy", "each banned word is {word, replacement}");
    }
    const std::string word(text::trimWhitespace(entry["word"].get<std::string>()));
    if (word.empty()) continue;
    const json replacement = entry.value("replacement", json(""));
    if (!replacement.is_string()) throw invalidField("privacy", "replacement must be text");
    words.push_back({{"word", word}, {"replacement", replacement}});
  }
  if (!words.empty()) rules["ng_words"] = words;
  return rules;
}

std::string checkedName(const json& body) {
  return requireTextUpTo(body, "name", longestName);
}

std::string checkedPrompt(const json& body) {
  return requireTextUpTo(body, "prompt", longestPrompt);
}

json templateJson(const SummaryTemplate& summaryTemplate) {
  return {{"id", summaryTemplate.id},
          {"scope", "personal"},
          {"name", summaryTemplate.name},
          {"prompt", summaryTemplate.prompt},
          {"privacy", summaryTemplate.privacy},
          {"created_at", summaryTemplate.createdAt},
          {"updated_at", summaryTemplate.updatedAt}};
}

// The caller's own template; built-in ones cannot change, and other users' are not found.
SummaryTemplate ownTemplate(ServiceContext& context, const Call& call) {
  const std::string& id = call.param("template_id");
  if (isBuiltIn(id)) throw ApiError(403, "summary_template_read_only");
  auto found = context.summaryTemplates.find(id);
  if (!found || found->ownerId != call.user().id) {
    throw ApiError(404, "summary_template_not_found");
  }
  return *found;
}

json segment(const char* role, bool locked, std::string text, const char* when = nullptr) {
  json part = {{"role", role}, {"locked", locked}, {"text", std::move(text)}};
  if (when) part["when"] = when;
  return part;
}

std::string privacyText(const json& rules) {
  std::string text = "Before writing, apply these privacy rules.";
  if (!rules["pii_types"].empty()) {
    text += " Personal information to hide:";
    for (const auto& type : rules["pii_types"]) text += " " + type.get<std::string>();
    text += ".";
  }
  if (rules.contains("ng_words")) {
    text += " Banned words:";
    for (const auto& word : rules["ng_words"])
      text += " \"" + word["word"].get<std::string>() + "\"";
    text += ".";
  }
  const std::string handling = rules["handling"];
  text += handling == "remove"    ? " Remove them."
          : handling == "replace" ? " Replace each with its replacement text."
                                  : " Replace them with ***.";
  return text;
}

// The whole prompt the summariser is given: fixed parts around the user's main instructions,
// each fixed part with the condition under which it is added.
json previewSegments(const std::string& prompt, const json& rules) {
  json segments = json::array();
  segments.push_back(segment("system", true,
                             "You summarise meetings from their transcript. Use only what the "
                             "transcript says, and write in the transcript's language."));
  segments.push_back(segment("system", true, privacyText(rules), "has_privacy"));
  segments.push_back(segment("user", false, prompt));
  segments.push_back(segment("user", true, "Meeting date: {meeting_date}", "has_meeting_date"));
  segments.push_back(segment("user", true, "Meeting context: {context}", "has_context"));
  segments.push_back(segment("user", true, "Attached documents: {documents}", "has_documents"));
  segments.push_back(segment("user", true, "Notes taken during the meeting: {notes}", "has_notes"));
  segments.push_back(segment("user", true,
                             "The summary so far; extend it with what is new: "
                             "{previous_summary}",
                             "has_previous_summary"));
  segments.push_back(segment("user", true, "Transcript:\n{transcript}"));
  return segments;
}

}  // namespace

void addSummaryTemplateRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/summary-templates", Access::signedIn, [&context](Call& call) {
    json templates = builtInTemplates();
    for (const auto& own : context.summaryTemplates.ownedBy(call.user().id)) {
      templates.push_back(templateJson(own));
    }
    return Reply{200, {{"templates", templates}}};
  });
  router.add("POST", "/api/v1/summary-templates", Access::signedIn, [&context](Call& call) {
    const json body = call.body();
    // Company templates need a company, and no account of this service belongs to one.
    if (body.value("save_to_company", json(false)) != json(false)) {
      throw invalidField("save_to_company", "this account belongs to no company");
    }
    SummaryTemplate created;
    created.ownerId = call.user().id;
    created.name = checkedName(body);
    created.prompt = checkedPrompt(body);
    created.privacy = privacyRules(body);
    context.summaryTemplates.add(created);
    return Reply{201, templateJson(created)};
  });
  router.add("POST", "/api/v1/summary-templates/preview", Access::signedIn, [](Call& call) {
    const json body = call.body();
    return Reply{200, {{"segments", previewSegments(checkedPrompt(body), privacyRules(body))}}};
  });
  router.add("PUT", "/api/v1/summary-templates/{template_id}", Access::signedIn,
             [&context](Call& call) {
               SummaryTemplate changed = ownTemplate(context, call);
               const json body = call.body();
               changed.name = checkedName(body);
               changed.prompt = checkedPrompt(body);
               changed.privacy = privacyRules(body);
               context.summaryTemplates.update(changed);
               return Reply{200, templateJson(changed)};
             });
  router.add("DELETE", "/api/v1/summary-templates/{template_id}", Access::signedIn,
             [&context](Call& call) {
               context.summaryTemplates.remove(ownTemplate(context, call).id);
               return Reply{200, {{"deleted", true}}};
             });
}

}  // namespace tavrel::service
