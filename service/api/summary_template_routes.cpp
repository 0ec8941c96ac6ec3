#include "service/api/summary_template_routes.h"

namespace tavrel::service {

namespace {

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

}  // namespace

void addSummaryTemplateRoutes(ApiRouter& router) {
  router.add("GET", "/api/v1/summary-templates", Access::signedIn, [](Call&) {
    return Reply{200, {{"templates", builtInTemplates()}}};
  });
}

}  // namespace tavrel::service
