#include "host/annotation_controller.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "host/local_api.h"

namespace tavrel {
namespace {

constexpr std::size_t maxBodyBytes = 4096;

/// What a request body may carry; every key is optional.
struct RequestBody {
  std::optional<std::int64_t> screen;
  std::string lang;
  bool enabled = false;
  std::string camera;
};

/// Fills a RequestBody from the parser's events. Only the top-level object's known keys count;
/// a later key overrides an earlier one, and a known key with a value of the wrong type stops
/// the parse.
class BodyReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit BodyReader(RequestBody& body) : body(body) {}

  bool null() override {
    if (depth == 1 && current == Field::screen) body.screen.reset();
    return true;  // null leaves any other field, and the whole body, unchanged
  }
  bool boolean(bool value) override {
    if (!at(Field::enabled)) return unused();
    body.enabled = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    if (!at(Field::screen)) return unused();
    body.screen = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    constexpr auto largest =
        static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
    if (!at(Field::screen) || value > largest) return unused();
    body.screen = static_cast<std::int64_t>(value);
    return true;
  }
  bool number_float(number_float_t, const string_t&) override { return unused(); }
  bool string(string_t& value) override {
    if (at(Field::lang)) {
      body.lang = value;
    } else if (at(Field::camera)) {
      body.camera = value;
    } else {
      return unused();
    }
    return true;
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t& name) override {
    if (depth == 1) current = fieldNamed(name);
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter() && depth > 1; }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class Field { none, screen, lang, enabled, camera };

  static Field fieldNamed(std::string_view name) {
    if (text::equalsIgnoringCase(name, "screen")) return Field::screen;
    if (text::equalsIgnoringCase(name, "lang")) return Field::lang;
    if (text::equalsIgnoringCase(name, "enabled")) return Field::enabled;
    if (text::equalsIgnoringCase(name, "camera")) return Field::camera;
    return Field::none;
  }

  // True when the value being read is that of `which` in the top-level object.
  bool at(Field which) const { return depth == 1 && current == which; }

  // True when the value being read belongs to a known key of the top-level object.
  bool atField() const { return depth == 1 && current != Field::none; }

  // A value that fills no field: ignored inside the body (an unknown key's value or anything
  // nested), a type error as the whole body or as a known key's value.
  bool unused() const { return depth > 0 && !atField(); }

  // A container is acceptable as the whole body (objects only) or as the value of an unknown key.
  bool enter() {
    if (atField()) return false;
    ++depth;
    return true;
  }

  bool leave() {
    --depth;
    return true;
  }

  RequestBody& body;
  int depth = 0;
  Field current = Field::none;
};

/// Reads the first JSON value of at most the first 4096 bytes; an empty body is no value.
std::optional<RequestBody> decodeBody(std::string_view raw) {
  RequestBody body;
  raw = raw.substr(0, maxBodyBytes);
  if (raw.find_first_not_of(" \t\r\n") == std::string_view::npos) return body;
  // The parser would skip a byte-order mark, which is not JSON.
  if (raw.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  BodyReader reader(body);
  if (!nlohmann::json::sax_parse(raw.begin(), raw.end(), &reader,
                                 nlohmann::json::input_format_t::json, /*strict=*/false)) {
    return std::nullopt;
  }
  return body;
}

// Pages always get one of the three languages they are written in.
std::string pageLanguage(const std::string& lang) {
  return lang == "vi" || lang == "ja" ? lang : "en";
}

int primaryIndex(const std::vector<screenInfo>& screens) {
  auto primary =
      std::find_if(screens.begin(), screens.end(), [](const auto& s) { return s.Primary; });
  return primary == screens.end() ? 0 : static_cast<int>(primary - screens.begin());
}

bool inRange(std::int64_t index, const std::vector<screenInfo>& screens) {
  return index >= 0 && index < static_cast<std::int64_t>(screens.size());
}

// Writes <, > and & inside strings as Unicode escapes, so a reply is safe to embed in HTML. These
// characters never occur in JSON outside strings.
std::string escapeMarkup(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (char c : json) {
    switch (c) {
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string stateJson(bool open, bool drawing, int screen, const std::vector<screenInfo>& screens) {
  nlohmann::ordered_json state;
  state["open"] = open;
  state["drawing"] = drawing;
  state["screen"] = screen;
  state["screens"] = nullptr;
  for (const auto& s : screens) {
    nlohmann::ordered_json info;
    info["index"] = s.Index;
    info["name"] = s.Name;
    info["x"] = s.X;
    info["y"] = s.Y;
    info["width"] = s.Width;
    info["height"] = s.Height;
    info["primary"] = s.Primary;
    state["screens"].push_back(std::move(info));
  }
  return escapeMarkup(state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

annotationController::annotationController(windowHost& host) : host(host) {}

void annotationController::ServeHTTP(http::Response& response, const http::Request& request) {
  if (!localapi::admitDesktopRequest(response, request)) return;
  const std::optional<RequestBody> body = decodeBody(request.body);
  if (!body) return http::writeTextError(response, 400, "bad request");

  std::lock_guard lock(mu);
  followUserClose();
  const std::vector<screenInfo> screens = host.Screens();
  const std::string_view operation = localapi::operationOf(request, prefix);

  if (operation == "open") {
    if (!open) {
      if (screens.empty()) return http::writeTextError(response, 503, "no screen");
      const int chosen = body->screen && inRange(*body->screen, screens)
                             ? static_cast<int>(*body->screen)
                             : primaryIndex(screens);
      host.OpenOverlay(screens[chosen]);
      host.OpenToolbox(screens[chosen], pageLanguage(body->lang));
      open = true;
      drawing = false;
      screen = chosen;
    }
  } else if (operation == "draw") {
    if (!open) return http::writeTextError(response, 409, "not open");
    drawing = body->enabled;
    host.SetDrawing(drawing);
  } else if (operation == "screen") {
    if (!open) return http::writeTextError(response, 409, "not open");
    if (!body->screen || !inRange(*body->screen, screens))
      return http::writeTextError(response, 400, "bad screen");
    screen = static_cast<int>(*body->screen);
    host.MoveOverlay(screens[screen]);
  } else if (operation == "close") {
    closeLocked();
  } else if (operation == "state") {
  } else if (operation == "share-bar") {
    host.HideShareBar();
  } else if (operation == "webcam-open") {
    if (screens.empty()) return http::writeTextError(response, 503, "no screen");
    const int chosen =
        open && screen < static_cast<int>(screens.size()) ? screen : primaryIndex(screens);
    host.OpenWebcam(screens[chosen], body->camera, pageLanguage(body->lang));
  } else if (operation == "webcam-close") {
    host.CloseWebcam();
  } else {
    return http::writeTextError(response, 404, "404 page not found");
  }

  localapi::writeJsonState(response, stateJson(open, drawing, screen, screens));
}

void annotationController::Close() {
  std::lock_guard lock(mu);
  closeLocked();
  host.CloseWebcam();
}

void annotationController::followUserClose() {
  if (!open || !host.ClosedByUser()) return;
  open = false;
  drawing = false;
}

void annotationController::closeLocked() {
  if (open) host.Close();
  open = false;
  drawing = false;
}

}  // namespace tavrel
