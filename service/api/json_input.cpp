#include "service/api/json_input.h"

namespace tavrel::service {

using nlohmann::json;

std::string JsonInput::faultText() const {
  if (!fault) return {};
  if (*fault == JsonInputFault::tooDeep) {
    return "arrays and objects are nested deeper than " + std::to_string(maxJsonInputDepth) +
           " levels";
  }
  return "not valid JSON";
}

JsonInput parseJsonInput(std::string_view text) {
  bool tooDeep = false;
  // The parser reports each container's start at the depth of its parent (0 at the top), and
  // skips every value inside one the callback refuses.
  const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event,
                                                        json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= maxJsonInputDepth) tooDeep = true;
    return !tooDeep;
  };
  JsonInput input{json::parse(text, limitDepth, false), std::nullopt};
  // Once too deep, everything is refused, the outer values too: test the depth first.
  if (tooDeep) {
    input.fault = JsonInputFault::tooDeep;
    input.value = json(json::value_t::discarded);
  } else if (input.value.is_discarded()) {
    input.fault = JsonInputFault::invalid;
  }
  return input;
}

}  // namespace tavrel::service
