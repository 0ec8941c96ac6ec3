// Fuzzes the annotation API with a sequence of requests to one controller over a recording
// window host.
//
// Input: the first line sets the displays: its first byte modulo 4 is their number, its second
// byte modulo 4 the primary one (none when not below the number). Then come the requests,
// separated by lines holding only "---": a first line "OPERATION HEADER" (the operation is the
// rest of the path after the API prefix; HEADER is the value of "X-Tavrel-Desktop", which is
// absent when the line has no space) and the body on the lines after it.
//
// Checks every reply against a model of the API: only the allowed statuses and messages, with
// their content types; state replies as one line of JSON with the keys in order, the displays
// as the host reports them and no raw <, > or &; the state moving only as the operation allows;
// exactly the window calls the operation makes, none on a failure; and the body read as the
// JSON parser reads it (known keys in any letter case, later keys winning, null leaving a value
// unset, a wrong type refused).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "host/annotation_controller.h"
#include "host/testing/recording_window_host.h"

namespace {

using tavrel::screenInfo;
using tavrel::fuzz::check;
namespace http = tavrel::http;

constexpr std::size_t bodyLimit = 4096;

struct State {
  bool open = false;
  bool drawing = false;
  int screen = 0;
  bool operator==(const State&) const = default;
};

// The displays the first input byte asks for; names exercise the reply's escaping.
std::vector<screenInfo> displaysFor(std::string_view setup) {
  const int count = setup.empty() ? 1 : static_cast<unsigned char>(setup[0]) % 4;
  const int primary = setup.size() < 2 ? 0 : static_cast<unsigned char>(setup[1]) % 4;
  const char* names[] = {"Built-in <Retina> & more", "HDMI \"2\"", "\xE6\x97\xA5\xE6\x9C\xAC",
                         "Display 4"};
  std::vector<screenInfo> screens;
  for (int i = 0; i < count; ++i) {
    screens.push_back({i, names[i], 1920 * i - 1920, -i * 100, 1920 + i, 1080 - i, i == primary});
  }
  return screens;
}

int primaryIndex(const std::vector<screenInfo>& screens) {
  for (const auto& s : screens) {
    if (s.Primary) return s.Index;
  }
  return 0;
}

bool sameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The request body as the JSON library reads it, when it can tell.
struct BodyModel {
  bool known = false;     // the body is short, strict JSON: the fields below are the truth
  bool accepted = false;  // the API must take it
  std::optional<std::int64_t> screen;
  std::string lang, camera;
  bool enabled = false;
};

BodyModel modelBody(const std::string& body) {
  BodyModel model;
  if (body.find_first_not_of(" \t\r\n") == std::string::npos) {
    model.known = model.accepted = true;
    return model;
  }
  if (body.size() > bodyLimit || body.starts_with("\xEF\xBB\xBF")) return model;
  bool typesFit = true;
  std::string key;
  auto readValue = [&](const nlohmann::json& value) {
    if (value.is_null()) {
      if (sameKey(key, "screen")) model.screen.reset();
    } else if (sameKey(key, "screen")) {
      const bool fits = value.is_number_integer() &&
                        (!value.is_number_unsigned() ||
                         value.get<std::uint64_t>() <=
                             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
      typesFit = typesFit && fits;
      if (fits) model.screen = value.get<std::int64_t>();
    } else if (sameKey(key, "enabled")) {
      typesFit = typesFit && value.is_boolean();
      if (value.is_boolean()) model.enabled = value.get<bool>();
    } else if (sameKey(key, "lang") || sameKey(key, "camera")) {
      typesFit = typesFit && value.is_string();
      if (value.is_string()) (sameKey(key, "lang") ? model.lang : model.camera) = value;
    }
  };
  nlohmann::json whole;
  try {
    whole = nlohmann::json::parse(body, [&](int depth, nlohmann::json::parse_event_t event,
                                            nlohmann::json& parsed) {
      using event_t = nlohmann::json::parse_event_t;
      if (depth != 1) return true;
      if (event == event_t::key) key = parsed.get<std::string>();
      if (event == event_t::value || event == event_t::object_end || event == event_t::array_end) {
        readValue(parsed);
      }
      return true;
    });
  } catch (const nlohmann::json::exception&) {
    return model;  // not strict JSON: the API may still read a first value, so no verdict
  }
  model.known = true;
  model.accepted = typesFit && (whole.is_object() || whole.is_null());
  return model;
}

std::string pageLanguage(const std::string& lang) {
  return lang == "vi" || lang == "ja" ? lang : "en";
}

void checkError(const http::Response& response, std::string_view message) {
  check(response.headers().get("Content-Type") == "text/plain; charset=utf-8",
        "errors are plain text");
  check(response.headers().get("X-Content-Type-Options") == "nosniff", "errors are nosniff");
  check(response.body() == std::string(message) + "\n", "the error says " + std::string(message));
}

State readState(const http::Response& response, const std::vector<screenInfo>& screens) {
  check(response.headers().get("Content-Type") == "application/json", "state is JSON");
  const std::string_view body = response.body();
  check(body.ends_with('\n') && body.find('\n') == body.size() - 1, "state is one line");
  check(body.find_first_of("<>&") == std::string_view::npos, "state escapes <, > and &");
  const auto json = nlohmann::ordered_json::parse(body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  check(keys == std::vector<std::string>{"open", "drawing", "screen", "screens"},
        "state keys are open, drawing, screen, screens");
  check(json["open"].is_boolean() && json["drawing"].is_boolean() &&
            json["screen"].is_number_integer(),
        "state fields have their types");
  if (screens.empty()) {
    check(json["screens"].is_null(), "no display is a null list");
  } else {
    check(json["screens"].size() == screens.size(), "every display is reported");
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const auto& s = json["screens"][i];
      std::vector<std::string> names;
      for (const auto& [key, value] : s.items()) names.push_back(key);
      check(names ==
                std::vector<std::string>{"index", "name", "x", "y", "width", "height", "primary"},
            "display keys in order");
      check(s["index"] == screens[i].Index && s["name"] == screens[i].Name &&
                s["x"] == screens[i].X && s["y"] == screens[i].Y &&
                s["width"] == screens[i].Width && s["height"] == screens[i].Height &&
                s["primary"] == screens[i].Primary,
            "displays are reported as the host has them");
    }
  }
  const State state{json["open"], json["drawing"], json["screen"]};
  check(!state.drawing || state.open, "drawing only while open");
  return state;
}

using Calls = std::vector<std::string>;

std::string at(int index) {
  return std::to_string(index);
}

// What a successful operation must do, given the state before it and the body read.
void checkSuccess(std::string_view operation, const State& before, const State& after,
                  const Calls& calls, const BodyModel& body,
                  const std::vector<screenInfo>& screens) {
  const int count = static_cast<int>(screens.size());
  const bool inRange = body.screen && *body.screen >= 0 && *body.screen < count;
  if (operation == "open") {
    if (before.open) {
      check(after == before && calls.empty(), "a second open changes nothing");
      return;
    }
    check(after.open && !after.drawing && after.screen < count, "open opens, not drawing");
    check(calls.size() == 2 && calls[0] == "OpenOverlay(" + at(after.screen) + ")" &&
              calls[1].starts_with("OpenToolbox(" + at(after.screen) + ", "),
          "open opens the overlay, then the toolbox, on the chosen display");
    if (!body.known) return;
    check(after.screen == (inRange ? *body.screen : primaryIndex(screens)),
          "open uses the asked display, else the primary");
    check(calls[1] == "OpenToolbox(" + at(after.screen) + ", " + pageLanguage(body.lang) + ")",
          "the toolbox opens in the page language");
  } else if (operation == "draw") {
    check(before.open && after.open && after.screen == before.screen, "draw keeps the display");
    check(calls == Calls{std::string("SetDrawing(") + (after.drawing ? "true" : "false") + ")"},
          "draw sets the overlay's drawing state");
    if (body.known) check(after.drawing == body.enabled, "draw follows \"enabled\"");
  } else if (operation == "screen") {
    check(before.open && after.open && after.drawing == before.drawing, "screen keeps the mode");
    check(after.screen < count && calls == Calls{"MoveOverlay(" + at(after.screen) + ")"},
          "screen moves the overlay");
    if (body.known) check(inRange && after.screen == *body.screen, "screen takes the asked one");
  } else if (operation == "close") {
    check(!after.open && !after.drawing && after.screen == before.screen, "close closes");
    check(calls == (before.open ? Calls{"Close()"} : Calls{}), "close closes open windows only");
  } else if (operation == "state") {
    check(after == before && calls.empty(), "state changes nothing");
  } else if (operation == "share-bar") {
    check(after == before && calls == Calls{"HideShareBar()"}, "share-bar hides the bar");
  } else if (operation == "webcam-open") {
    const int chosen = before.open && before.screen < count ? before.screen : primaryIndex(screens);
    check(after == before && calls.size() == 1 &&
              calls[0].starts_with("OpenWebcam(" + at(chosen) + ", "),
          "webcam-open opens the bubble on annotation's display, else the primary");
    if (body.known) {
      check(calls[0] == "OpenWebcam(" + at(chosen) + ", " + body.camera + ", " +
                            pageLanguage(body.lang) + ")",
            "the bubble gets the camera and the page language");
    }
  } else if (operation == "webcam-close") {
    check(after == before && calls == Calls{"CloseWebcam()"}, "webcam-close closes the bubble");
  } else {
    check(false, "an unknown operation succeeded");
  }
}

bool isOperation(std::string_view operation) {
  for (const char* known :
       {"open", "draw", "screen", "close", "state", "share-bar", "webcam-open", "webcam-close"}) {
    if (operation == known) return true;
  }
  return false;
}

// Sends one request and checks its reply; returns the state after it.
State serveAndCheck(tavrel::annotationController& api, tavrel::recordingWindowHost& host,
                    const std::vector<screenInfo>& screens, const State& before,
                    std::string_view request) {
  const std::string_view first = tavrel::fuzz::takeLine(request);
  const std::size_t space = first.find(' ');
  const std::string operation(first.substr(0, space));
  http::Request r;
  r.method = "POST";
  r.path = std::string(tavrel::annotationController::prefix) + operation;
  if (space != std::string_view::npos) r.headers.add("X-Tavrel-Desktop", first.substr(space + 1));
  r.body = std::string(request);

  const std::size_t callsBefore = host.calls().size();
  http::Response response;
  api.ServeHTTP(response, r);
  const Calls all = host.calls();
  const Calls calls(all.begin() + static_cast<std::ptrdiff_t>(callsBefore), all.end());
  const BodyModel body = modelBody(r.body);
  const bool allowed = r.headers.get("X-Tavrel-Desktop") == "1";
  const int count = static_cast<int>(screens.size());

  if (response.status() != 200) check(calls.empty(), "a refused request opens no window");
  switch (response.status()) {
    case 200:
      check(allowed && isOperation(operation), "success only for allowed, known operations");
      check(!body.known || body.accepted, "success only for a readable body");
      {
        const State after = readState(response, screens);
        checkSuccess(operation, before, after, calls, body, screens);
        return after;
      }
    case 403:
      check(!allowed, "403 only without the desktop header");
      checkError(response, "forbidden");
      return before;
    case 400:
      check(allowed, "the header is checked first");
      if (response.body() == "bad screen\n") {
        check(operation == "screen" && before.open, "bad screen only for screen while open");
        if (body.known) {
          check(!body.screen || *body.screen < 0 || *body.screen >= count,
                "bad screen only for an absent or out-of-range display");
        }
        checkError(response, "bad screen");
      } else {
        check(!body.known || !body.accepted, "bad request only for an unreadable body");
        checkError(response, "bad request");
      }
      return before;
    case 404:
      check(allowed && !isOperation(operation) && (!body.known || body.accepted),
            "404 only for unknown operations with a readable body");
      checkError(response, "404 page not found");
      return before;
    case 409:
      check(allowed && !before.open && (operation == "draw" || operation == "screen"),
            "409 only for draw or screen while closed");
      checkError(response, "not open");
      return before;
    case 503:
      check(allowed && count == 0 &&
                ((operation == "open" && !before.open) || operation == "webcam-open"),
            "503 only for open or webcam-open without a display");
      checkError(response, "no screen");
      return before;
    default:
      check(false, "status " + std::to_string(response.status()) + " is not in the API");
      return before;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = tavrel::fuzz::asText(data, size);
  const std::vector<screenInfo> screens = displaysFor(tavrel::fuzz::takeLine(rest));
  tavrel::recordingWindowHost host(screens);
  tavrel::annotationController api(host);
  State state;
  constexpr std::string_view separator = "\n---\n";
  while (!rest.empty()) {
    const std::size_t end = rest.find(separator);
    state = serveAndCheck(api, host, screens, state, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + separator.size());
  }
  return 0;
}
