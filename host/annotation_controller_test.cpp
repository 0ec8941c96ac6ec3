/*
 * Posts requests straight into the controller's ServeHTTP and compares status, reply and window
 * calls. The table test builds a fresh recording host and controller for one row, runs the row's
 * setup steps, clears the recorded calls and then checks a single request. The later tests send
 * several requests to one controller, to check display choice, escaping, Close() and refused
 * requests. The last test uses the shell host on a fake application instead, so that a window
 * closed by the user can be followed into the reported state.
 */
#include "host/annotation_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/shell_host.h"
#include "host/testing/fake_shell_for_testing.h"
#include "host/testing/recording_window_host.h"

namespace tavrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One setup request, sent with the valid header. It has no expected status of its own, because the
// test insists on 200 for setup.
struct Step {
  std::string operation;
  std::string body;
};

// The defaults describe an accepted request on two displays that touches no window, so a row names
// only what differs. A row without `calls` therefore asserts that no window call is made. The rows
// use designated initializers, which must follow the declaration order, so moving a field here
// breaks them.
struct ApiCase {
  std::string name{};
  std::vector<Step> before{};  // requests made first; their calls are not checked
  std::string operation;       // the rest of the path after the API prefix
  // An empty body counts as an object without keys: "open" then takes the primary display and
  // English, "draw" switches drawing off, and "screen" is refused with 400.
  std::string body{};
  // When several things are wrong, the earliest check decides: 403 for the header, then 400 for a
  // body that does not decode, then 404 for the operation. After those come the operation's own
  // refusals: 409 when annotation mode is not open, 503 without a display, and 400 for a bad
  // screen.
  int status = 200;
  std::string reply{};               // the whole reply body
  std::vector<std::string> calls{};  // window calls made by this request only
  std::string header = "1";          // value of "X-Tavrel-Desktop"; "-" sends none
  // With 0 displays "open" and "webcam-open" answer 503, while "state" still answers 200 with a
  // null screen list.
  int displays = 2;
};

// The state reply for the two side-by-side displays of the recording host.
std::string state(bool open, bool drawing, int screen) {
  // Spelled out as text rather than built by a JSON writer, so key order, spacing and the final
  // newline are part of the check. The screen list is the same whether the mode is open or closed;
  // state(true, false, 1) differs from `closed` only in "open" and "screen".
  return std::string("{\"open\":") + (open ? "true" : "false") +
         ",\"drawing\":" + (drawing ? "true" : "false") + ",\"screen\":" + std::to_string(screen) +
         ",\"screens\":[{\"index\":0,\"name\":\"Display 1\",\"x\":0,\"y\":0,\"width\":1920,"
         "\"height\":1080,\"primary\":true},{\"index\":1,\"name\":\"Display 2\",\"x\":1920,"
         "\"y\":0,\"width\":1920,\"height\":1080,\"primary\":false}]}\n";
}

// This holds only while the chosen screen is still 0. Closing keeps the screen, so after a session
// on the second display the reply is state(false, false, 1) instead.
const std::string closed = state(false, false, 0);
// Without displays the list is written as null, not as an empty array.
const std::string emptyState = "{\"open\":false,\"drawing\":false,\"screen\":0,\"screens\":null}\n";

// Builds the request as the router would hand it over, with the full path including the prefix.
// `operation` is appended unchanged, so "" and "state/" reach the controller as they are and can
// be checked as unknown operations.
http::Request post(const std::string& operation, const std::string& body,
                   const std::string& header = "1") {
  http::Request request;
  request.method = "POST";
  request.path = std::string(annotationController::prefix) + operation;
  request.body = body;
  // "-" keeps a missing header apart from one with a wrong value such as "11"; both must end in
  // 403.
  if (header != "-") request.headers.set("X-Tavrel-Desktop", header);
  return request;
}

// An object of exactly `size` bytes: {"pad":"xxx…"}.
std::string objectOfSize(std::size_t size) {
  // The text around the padding is 10 bytes long, 8 before it and 2 after, so 4096 gives 4086
  // times 'x'. `size` must be at least 10, or the unsigned subtraction wraps. The rows use 4096 as
  // a size that is accepted and 5000 as one that is refused.
  return "{\"pad\":\"" + std::string(size - 10, 'x') + "\"}";
}

// Empty because the host needs the display count of the row, so host and controller are built in
// the test body.
class AnnotationApi : public ::testing::TestWithParam<ApiCase> {};

// Each request gets the status, the exact reply and exactly the window calls its row promises.
TEST_P(AnnotationApi, AnswersAndDrivesTheWindows) {
  const ApiCase& c = GetParam();
  recordingWindowHost host(c.displays);
  annotationController controller(host);
  // A setup step that fails ends the row at once, since the checks below would otherwise compare
  // against a state the row never reached.
  for (const Step& s : c.before) {
    http::Response response;
    controller.ServeHTTP(response, post(s.operation, s.body));
    ASSERT_EQ(response.status(), 200) << "setup step " << s.operation;
  }
  // Drops only the record of the calls; the controller keeps the state that the setup gave it.
  // "CloseOpen", for example, has opened two windows and switched drawing on by now, yet must see
  // just "Close()".
  host.clearCalls();

  http::Response response;
  controller.ServeHTTP(response, post(c.operation, c.body, c.header));

  EXPECT_EQ(response.status(), c.status);
  EXPECT_EQ(response.body(), c.reply);
  EXPECT_EQ(host.calls(), c.calls);
  // The content type depends on the status: state replies are JSON, while refusals are plain text
  // that browsers are told not to sniff as another type.
  if (c.status == 200) {
    EXPECT_EQ(response.headers().get("Content-Type"), "application/json");
  } else {
    EXPECT_EQ(response.headers().get("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(response.headers().get("X-Content-Type-Options"), "nosniff");
  }
}

// For rows that need annotation mode open, on display 0, because "draw" and "screen" answer 409
// without it.
const std::vector<Step> opened = {{"open", ""}};
// Screen 1 differs from the default 0, so a row can tell a kept screen from a reset one.
// "WebcamFollowsOverlay" relies on this: its body asks for screen 0, but the bubble must open on
// 1, where the overlay is.
const std::vector<Step> openedOnSecond = {{"open", R"({"screen":1})"}};

// A bad index is treated differently by operation: "open" with screen 7 or -1 falls back to the
// primary display, while "screen" with 2 or -1 is refused with 400. In "ScreenNull" the later null
// cancels the earlier 1, which leaves no screen at all. "webcam-open" ignores the screen in its
// body; it follows the overlay while the mode is open and otherwise takes the primary display. The
// last argument turns `name` into the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, AnnotationApi,
    ::testing::Values(
        // The header guards everything, even unknown operations and broken bodies.
        ApiCase{.name = "NoHeader",
                .operation = "state",
                .status = 403,
                .reply = "forbidden\n",
                .header = "-"},
        ApiCase{.name = "HeaderTwoOnes",
                .operation = "state",
                .status = 403,
                .reply = "forbidden\n",
                .header = "11"},
        ApiCase{.name = "HeaderWord",
                .operation = "open",
                .status = 403,
                .reply = "forbidden\n",
                .header = "true"},
        ApiCase{.name = "NoHeaderUnknownOperation",
                .operation = "nope",
                .status = 403,
                .reply = "forbidden\n",
                .header = "-"},
        ApiCase{.name = "NoHeaderBrokenBody",
                .operation = "state",
                .body = "{",
                .status = 403,
                .reply = "forbidden\n",
                .header = "-"},
        // Operations are matched exactly.
        ApiCase{
            .name = "Unknown", .operation = "nope", .status = 404, .reply = "404 page not found\n"},
        ApiCase{.name = "Empty", .operation = "", .status = 404, .reply = "404 page not found\n"},
        ApiCase{.name = "TrailingSlash",
                .operation = "state/",
                .status = 404,
                .reply = "404 page not found\n"},
        ApiCase{.name = "OtherCase",
                .operation = "State",
                .status = 404,
                .reply = "404 page not found\n"},
        // The body is decoded before the operation is looked at.
        ApiCase{.name = "BrokenBodyOnState",
                .operation = "state",
                .body = "{\"screen\":",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "BrokenBodyOnUnknown",
                .operation = "nope",
                .body = "{x}",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "ObjectOf5000Bytes",
                .operation = "state",
                .body = objectOfSize(5000),
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "ObjectOf4096Bytes",
                .operation = "state",
                .body = objectOfSize(4096),
                .status = 200,
                .reply = closed},
        ApiCase{.name = "OnlyFirstValueRead",
                .operation = "open",
                .body = R"({"screen":1} {"screen":0} garbage)",
                .status = 200,
                .reply = state(true, false, 1),
                .calls = {"OpenOverlay(1)", "OpenToolbox(1, en)"}},
        ApiCase{.name = "WhitespaceBody",
                .operation = "state",
                .body = " \r\n\t",
                .status = 200,
                .reply = closed},
        ApiCase{.name = "NullBody",
                .operation = "state",
                .body = "null",
                .status = 200,
                .reply = closed},
        ApiCase{.name = "ByteOrderMark",
                .operation = "state",
                .body = "\xEF\xBB\xBF{}",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "ArrayBody",
                .operation = "state",
                .body = "[]",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "NumberBody",
                .operation = "state",
                .body = "1",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "StringBody",
                .operation = "state",
                .body = "\"open\"",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "ScreenAsString",
                .operation = "open",
                .body = R"({"screen":"1"})",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "ScreenAsFraction",
                .operation = "open",
                .body = R"({"screen":1.5})",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "ScreenBeyondInt64",
                .operation = "open",
                .body = R"({"screen":9223372036854775808})",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "EnabledAsString",
                .before = opened,
                .operation = "draw",
                .body = R"({"enabled":"true"})",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "LangAsNumber",
                .operation = "open",
                .body = R"({"lang":5})",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "CameraAsObject",
                .operation = "webcam-open",
                .body = R"({"camera":{}})",
                .status = 400,
                .reply = "bad request\n"},
        ApiCase{.name = "KnownKeyInNestedObjectIgnored",
                .operation = "open",
                .body = R"({"x":{"screen":"bad","lang":[1]},"y":[true,null,1.5]})",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"OpenOverlay(0)", "OpenToolbox(0, en)"}},
        ApiCase{.name = "KeysIgnoreCase",
                .operation = "open",
                .body = R"({"SCREEN":1,"Lang":"ja"})",
                .status = 200,
                .reply = state(true, false, 1),
                .calls = {"OpenOverlay(1)", "OpenToolbox(1, ja)"}},
        ApiCase{.name = "LaterKeyWins",
                .operation = "open",
                .body = R"({"screen":1,"Screen":0})",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"OpenOverlay(0)", "OpenToolbox(0, en)"}},
        // "open"
        ApiCase{.name = "OpenOnPrimary",
                .operation = "open",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"OpenOverlay(0)", "OpenToolbox(0, en)"}},
        ApiCase{.name = "OpenOnChosen",
                .operation = "open",
                .body = R"({"screen":1,"lang":"vi"})",
                .status = 200,
                .reply = state(true, false, 1),
                .calls = {"OpenOverlay(1)", "OpenToolbox(1, vi)"}},
        ApiCase{.name = "OpenOutOfRangeUsesPrimary",
                .operation = "open",
                .body = R"({"screen":7,"lang":"fr"})",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"OpenOverlay(0)", "OpenToolbox(0, en)"}},
        ApiCase{.name = "OpenNegativeUsesPrimary",
                .operation = "open",
                .body = R"({"screen":-1})",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"OpenOverlay(0)", "OpenToolbox(0, en)"}},
        ApiCase{.name = "OpenUpperCaseLangIsEnglish",
                .operation = "open",
                .body = R"({"lang":"JA"})",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"OpenOverlay(0)", "OpenToolbox(0, en)"}},
        ApiCase{.name = "OpenTwiceChangesNothing",
                .before = {{"open", R"({"screen":1})"}, {"draw", R"({"enabled":true})"}},
                .operation = "open",
                .body = R"({"screen":0,"lang":"ja"})",
                .status = 200,
                .reply = state(true, true, 1)},
        ApiCase{.name = "OpenWithoutDisplays",
                .operation = "open",
                .status = 503,
                .reply = "no screen\n",
                .displays = 0},
        // "draw"
        ApiCase{.name = "DrawNotOpen",
                .operation = "draw",
                .body = R"({"enabled":true})",
                .status = 409,
                .reply = "not open\n"},
        ApiCase{.name = "DrawOn",
                .before = opened,
                .operation = "draw",
                .body = R"({"enabled":true})",
                .status = 200,
                .reply = state(true, true, 0),
                .calls = {"SetDrawing(true)"}},
        ApiCase{.name = "DrawNoBodyIsOff",
                .before = {{"open", ""}, {"draw", R"({"enabled":true})"}},
                .operation = "draw",
                .status = 200,
                .reply = state(true, false, 0),
                .calls = {"SetDrawing(false)"}},
        // "screen"
        ApiCase{.name = "ScreenNotOpen",
                .operation = "screen",
                .body = R"({"screen":1})",
                .status = 409,
                .reply = "not open\n"},
        ApiCase{.name = "ScreenMovesKeepsDrawing",
                .before = {{"open", ""}, {"draw", R"({"enabled":true})"}},
                .operation = "screen",
                .body = R"({"screen":1})",
                .status = 200,
                .reply = state(true, true, 1),
                .calls = {"MoveOverlay(1)"}},
        ApiCase{.name = "ScreenNegative",
                .before = opened,
                .operation = "screen",
                .body = R"({"screen":-1})",
                .status = 400,
                .reply = "bad screen\n"},
        ApiCase{.name = "ScreenPastEnd",
                .before = opened,
                .operation = "screen",
                .body = R"({"screen":2})",
                .status = 400,
                .reply = "bad screen\n"},
        ApiCase{.name = "ScreenAbsent",
                .before = opened,
                .operation = "screen",
                .status = 400,
                .reply = "bad screen\n"},
        ApiCase{.name = "ScreenNull",
                .before = opened,
                .operation = "screen",
                .body = R"({"screen":1,"screen":null})",
                .status = 400,
                .reply = "bad screen\n"},
        // "close", "state", "share-bar"
        ApiCase{.name = "CloseOpen",
                .before = {{"open", ""}, {"draw", R"({"enabled":true})"}},
                .operation = "close",
                .status = 200,
                .reply = closed,
                .calls = {"Close()"}},
        ApiCase{.name = "CloseKeepsScreen",
                .before = openedOnSecond,
                .operation = "close",
                .status = 200,
                .reply = state(false, false, 1),
                .calls = {"Close()"}},
        ApiCase{.name = "CloseClosed", .operation = "close", .status = 200, .reply = closed},
        ApiCase{.name = "State",
                .before = openedOnSecond,
                .operation = "state",
                .status = 200,
                .reply = state(true, false, 1)},
        ApiCase{.name = "StateWithoutDisplays",
                .operation = "state",
                .status = 200,
                .reply = emptyState,
                .displays = 0},
        ApiCase{.name = "ShareBar",
                .operation = "share-bar",
                .status = 200,
                .reply = closed,
                .calls = {"HideShareBar()"}},
        // the webcam bubble
        ApiCase{.name = "WebcamOnPrimary",
                .operation = "webcam-open",
                .body = R"({"camera":"cam 1","lang":"ja","screen":1})",
                .status = 200,
                .reply = closed,
                .calls = {"OpenWebcam(0, cam 1, ja)"}},
        ApiCase{.name = "WebcamFollowsOverlay",
                .before = openedOnSecond,
                .operation = "webcam-open",
                .body = R"({"screen":0})",
                .status = 200,
                .reply = state(true, false, 1),
                .calls = {"OpenWebcam(1, , en)"}},
        ApiCase{.name = "WebcamIgnoresScreenOfClosedMode",
                .before = {{"open", R"({"screen":1})"}, {"close", ""}},
                .operation = "webcam-open",
                .status = 200,
                .reply = state(false, false, 1),
                .calls = {"OpenWebcam(0, , en)"}},
        ApiCase{.name = "WebcamWithoutDisplays",
                .operation = "webcam-open",
                .status = 503,
                .reply = "no screen\n",
                .displays = 0},
        ApiCase{.name = "WebcamClose",
                .operation = "webcam-close",
                .status = 200,
                .reply = closed,
                .calls = {"CloseWebcam()"}}),
    [](const ::testing::TestParamInfo<ApiCase>& info) { return info.param.name; });

// "open" starts from the first primary display, wherever it is in the list.
TEST(AnnotationApiDisplays, OpenPrefersTheFirstPrimary) {
  // Display 0 is not primary, so falling back to the first entry would show up as 0, and displays
  // 1 and 2 both are, so taking the last primary would show up as 2. Only the right choice gives
  // 1.
  recordingWindowHost host(
      {{.Index = 0, .Name = "A", .Width = 800, .Height = 600},
       {.Index = 1, .Name = "B", .X = 800, .Width = 800, .Height = 600, .Primary = true},
       {.Index = 2, .Name = "C", .X = 1600, .Width = 800, .Height = 600, .Primary = true}});
  annotationController controller(host);
  http::Response opening;
  controller.ServeHTTP(opening, post("open", ""));
  // One response can serve the next three requests because only the host's calls are compared. The
  // bubble is asked to close although none was opened, and the call must still reach the host. The
  // last "webcam-open" comes after "close", so there is no open overlay left to follow.
  http::Response webcam;
  controller.ServeHTTP(webcam, post("webcam-close", ""));
  controller.ServeHTTP(webcam, post("close", ""));
  controller.ServeHTTP(webcam, post("webcam-open", ""));
  EXPECT_THAT(host.calls(), ElementsAre("OpenOverlay(1)", "OpenToolbox(1, en)", "CloseWebcam()",
                                        "Close()", "OpenWebcam(1, , en)"));
}

// Display names are written with <, > and & escaped, on one line, with the keys in order.
TEST(AnnotationApiDisplays, ReplyEscapesMarkupCharacters) {
  // The name mixes markup characters, quotes and a line break, and the negative X checks that the
  // sign survives, as for a display left of the origin.
  recordingWindowHost host({{.Index = 0,
                             .Name = "<b>\"A&B\"</b>\n",
                             .X = -5,
                             .Y = 7,
                             .Width = 10,
                             .Height = 20,
                             .Primary = true}});
  annotationController controller(host);
  http::Response response;
  controller.ServeHTTP(response, post("state", ""));
  EXPECT_EQ(response.body(),
            "{\"open\":false,\"drawing\":false,\"screen\":0,\"screens\":[{\"index\":0,\"name\":"
            "\"\\u003cb\\u003e\\\"A\\u0026B\\\"\\u003c/b\\u003e\\n\",\"x\":-5,\"y\":7,"
            "\"width\":10,\"height\":20,\"primary\":true}]}\n");
}

// Keeps one host and one controller for a whole test, so state and recorded calls build up from
// request to request until clearCalls().
class AnnotationClose : public ::testing::Test {
 protected:
  // The ASSERT leaves only this helper when it fails; the calling test is marked as failed but
  // runs on.
  void serve(const std::string& operation, const std::string& body = "") {
    http::Response response;
    controller.ServeHTTP(response, post(operation, body));
    ASSERT_EQ(response.status(), 200);
  }
  // Asking for the state makes no window call, so this can be used between checks of host.calls().
  // The body is copied into a string that outlives the local response.
  std::string stateReply() {
    http::Response response;
    controller.ServeHTTP(response, post("state", ""));
    return std::string(response.body());
  }

  // Must stay above `controller`, which keeps a reference to it: members are built in this order
  // and destroyed in reverse, so the host outlives the controller.
  recordingWindowHost host{2};
  annotationController controller{host};
};

// Closing the main window closes the toolbox, the overlay and the bubble together.
TEST_F(AnnotationClose, ClosesEverythingWhenOpen) {
  serve("open", R"({"screen":1})");
  serve("draw", R"({"enabled":true})");
  serve("webcam-open");
  // From here on only the calls made by Close() are recorded.
  host.clearCalls();
  controller.Close();
  EXPECT_THAT(host.calls(), ElementsAre("Close()", "CloseWebcam()"));
  // Drawing goes back to off, but the screen stays 1, just as after a "close" request.
  EXPECT_EQ(stateReply(), state(false, false, 1));
}

// With annotation mode closed, only the bubble is closed, and a later "open" works again.
TEST_F(AnnotationClose, ClosesOnlyTheBubbleWhenClosed) {
  // Nothing has been opened yet. The host is still told to close the bubble, but gets no "Close()"
  // for the other windows.
  controller.Close();
  EXPECT_THAT(host.calls(), ElementsAre("CloseWebcam()"));
  host.clearCalls();
  serve("open");
  EXPECT_THAT(host.calls(), ElementsAre("OpenOverlay(0)", "OpenToolbox(0, en)"));
}

// A reply carries no state from a refused request: errors change nothing.
TEST_F(AnnotationClose, RefusedRequestsLeaveTheStateAlone) {
  serve("open");
  const std::string before = stateReply();
  http::Response response;
  // The two requests fail at different points: screen 9 decodes but lies outside the two displays,
  // while a number for "enabled" already fails in decoding.
  controller.ServeHTTP(response, post("screen", R"({"screen":9})"));
  controller.ServeHTTP(response, post("draw", R"({"enabled":1})"));
  EXPECT_EQ(stateReply(), before);
  // The calls were not cleared after "open", so one made by a refused request would appear here as
  // an extra entry.
  EXPECT_THAT(host.calls(), ElementsAre("OpenOverlay(0)", "OpenToolbox(0, en)"));
}

// When the window manager closes the toolbox (Alt+F4), annotation mode ends with it: the state
// says closed, drawing is off, and "open" opens both windows again.
TEST(AnnotationUserClose, StateFollowsTheWindowManager) {
  // Declared before the host, which is given its address, and therefore destroyed after it.
  testing::FakeApplication app(
      {{.name = "A", .bounds = {0, 0, 1920, 1080}, .workArea = {}, .primary = true}});
  shellHost host(false);
  host.setApp(&app);
  annotationController controller(host);
  // Uses EXPECT because the lambda returns the reply, and the fatal ASSERT macros work only in
  // functions that return void.
  const auto serve = [&](const std::string& operation, const std::string& body = "") {
    http::Response response;
    controller.ServeHTTP(response, post(operation, body));
    EXPECT_EQ(response.status(), 200) << operation;
    return std::string(response.body());
  };
  // state() describes the two displays of the recording host, so the single display "A" needs its
  // own text.
  const std::string screens =
      ",\"screens\":[{\"index\":0,\"name\":\"A\",\"x\":0,\"y\":0,\"width\":1920,"
      "\"height\":1080,\"primary\":true}]}\n";

  serve("open");
  serve("draw", R"({"enabled":true})");
  // Windows are listed in opening order, overlay first, so index 1 is the toolbox. Firing its
  // closing event stands for the user closing it; no request tells the controller.
  app.windows()[1]->fireClosing();
  // Lets the work queued in the host finish before the state is asked for, so the result does not
  // depend on timing.
  host.waitForTasksForTesting();

  EXPECT_EQ(serve("state"), "{\"open\":false,\"drawing\":false,\"screen\":0" + screens);
  // This works only if the controller has noticed the user's close: "open" in a mode that is
  // already open changes nothing, and the counts below would stay at 1.
  EXPECT_EQ(serve("open"), "{\"open\":true,\"drawing\":false,\"screen\":0" + screens);
  const auto log = app.log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "open annotation-overlay"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "open annotation-toolbox"), 2);
  // Closes the reopened windows and waits for the host's tasks while `app` and `host` still exist.
  controller.Close();
  host.waitForTasksForTesting();
}

}  // namespace
}  // namespace tavrel
