// The GTK application: single instance through GApplication, windows, displays, events and the
// request hook on one shared WebKit context.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

#include "shell/gtk/child_memory.h"
#include "shell/gtk/displays.h"
#include "shell/gtk/downloads.h"
#include "shell/gtk/page_events.h"
#include "shell/gtk/request_hook.h"
#include "shell/gtk/task_pool.h"
#include "shell/gtk/ui_thread.h"
#include "shell/gtk/window.h"
#include "shell/shell.h"

namespace tavrel::shell {
namespace gtk {
namespace {

constexpr char windowKey[] = "tavrel-shell-window";
constexpr std::size_t requestThreads = 4;

bool environmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::string_view(value) == "1";
}

// The web process gives memory back (collects garbage, drops caches) while its footprint stays
// above a third of this limit, checking at this interval; the limit never kills it.
constexpr unsigned webProcessMemoryLimitMiB = 200;
constexpr double memoryCheckSeconds = 10;

// The one context every view shares. The memory settings can only be given when it is made.
WebKitWebContext* newWebContext() {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, webProcessMemoryLimitMiB);
  webkit_memory_pressure_settings_set_poll_interval(memory, memoryCheckSeconds);
  auto* context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

class GtkShellApplication final : public Application, public WindowOwner {
 public:
  GtkShellApplication(const AppSettings& settings, int argc, char** argv)
      : settings_(settings),
        argc_(argc),
        argv_(argv),
        viewOptions_{environmentFlag("TAVREL_AUTOMATION"), environmentFlag("TAVREL_LOG_LOAD"),
                     environmentFlag("TAVREL_MOCK_CAPTURE")},
        hook_(settings.requestHandler, requests_, [](WebKitWebView* view) {
          return view ? static_cast<GtkShellWindow*>(g_object_get_data(G_OBJECT(view), windowKey))
                      : nullptr;
        }) {
    // Without a single-instance id every launch stands alone and needs no bus name.
    const auto flags = static_cast<GApplicationFlags>(
        G_APPLICATION_HANDLES_COMMAND_LINE |
        (settings.singleInstance ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE));
    app_ = gtk_application_new(
        settings.singleInstance ? settings.singleInstance->id.c_str() : nullptr, flags);
    g_signal_connect(app_, "command-line", G_CALLBACK(onCommandLine), this);

    context_ = newWebContext();
    // Every page is local, so WebKit's back-forward and memory caches would only cost memory.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    if (viewOptions_.automation) {
      webkit_web_context_set_automation_allowed(context_, TRUE);
      g_signal_connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
    }
    hook_.registerOn(context_, settings.scheme);
    handleDownloads(context_, settings_.pages);
  }

  ~GtkShellApplication() override {
    requests_.shutdown();
    events_.shutdown();
    const auto remaining = windows_;
    for (const auto& window : remaining) {
      if (GtkWindow* widget = window->widget()) gtk_widget_destroy(GTK_WIDGET(widget));
    }
    g_object_unref(app_);
    g_object_unref(context_);
  }

  // Registers with the session bus; a second launch hands over and ends the process here.
  void start() {
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(app_), nullptr, &error)) {
      const std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error("cannot register the application: " + message);
    }
    if (g_application_get_is_remote(G_APPLICATION(app_))) {
      g_application_run(G_APPLICATION(app_), argc_, argv_);
      std::exit(0);
    }
  }

  WindowHandle openWindow(const WindowSettings& settings) override {
    std::shared_ptr<GtkShellWindow> window;
    const std::string path = settings.url.empty() ? "/" : settings.url;
    runOnUiAndWait([&] { window = openOnUi(settings, settings_.scheme + "://app" + path); });
    return window;
  }

  std::vector<Display> displays() override {
    std::vector<Display> result;
    runOnUiAndWait([&] { result = readDisplays(); });
    return result;
  }

  void invokeSync(const std::function<void()>& work) override { runOnUiAndWait(work); }

  void emit(const std::string& event, const std::string& json) override {
    std::vector<std::function<void(const std::string&)>> listeners;
    {
      std::lock_guard lock(listenersMutex_);
      if (auto found = eventListeners_.find(event); found != eventListeners_.end())
        listeners = found->second;
    }
    if (!listeners.empty()) {
      events_.post([listeners = std::move(listeners), json] {
        for (const auto& listener : listeners) listener(json);
      });
    }
    postToUi([this, event, json] { deliverToPages(event, json); });
  }

  void onEvent(const std::string& event,
               std::function<void(const std::string& json)> listener) override {
    std::lock_guard lock(listenersMutex_);
    eventListeners_[event].push_back(std::move(listener));
  }

  std::optional<std::string> run() override {
    if (!settings_.terminateAfterLastWindowClosed) g_application_hold(G_APPLICATION(app_));
    const int status = g_application_run(G_APPLICATION(app_), argc_, argv_);
    if (status != 0) return "the event loop ended with status " + std::to_string(status);
    return std::nullopt;
  }

  void quit() override {
    postToUi([this] { g_application_quit(G_APPLICATION(app_)); });
  }

  void dispatchEvent(std::function<void()> task) override { events_.post(std::move(task)); }

  // Keeps our levelled windows stacked by level, the highest on top, whenever one of our
  // windows comes up: the window manager only knows "above", not our order.
  void windowRaised(GtkShellWindow&) override {
    std::vector<GtkShellWindow*> levelled;
    for (const auto& window : windows_) {
      if (window->widget() && window->level() != WindowLevel::normal)
        levelled.push_back(window.get());
    }
    std::stable_sort(levelled.begin(), levelled.end(), [](auto* a, auto* b) {
      return static_cast<int>(a->level()) < static_cast<int>(b->level());
    });
    for (auto* window : levelled) {
      GtkWidget* widget = GTK_WIDGET(window->widget());
      if (GdkWindow* gdkWindow = gtk_widget_get_window(widget);
          gdkWindow && gtk_widget_get_mapped(widget))
        gdk_window_raise(gdkWindow);
    }
  }

  void windowDestroyed(GtkShellWindow& window) override {
    std::erase_if(windows_, [&](const auto& held) { return held.get() == &window; });
  }

  const PagePolicy& pagePolicy() const override { return settings_.pages; }

  void openInMainWindow(const std::string& url) override {
    for (const auto& window : windows_) {
      if (WebKitWebView* view = window->view()) {
        webkit_web_view_load_uri(view, url.c_str());
        gtk_window_present(window->widget());
        return;
      }
    }
  }

 private:
  std::shared_ptr<GtkShellWindow> openOnUi(const WindowSettings& settings, const std::string& uri) {
    auto window = std::make_shared<GtkShellWindow>(settings, *this);
    // Related views share one web process, which saves most of a process per window.
    WebKitWebView* related = nullptr;
    for (const auto& open : windows_) {
      if ((related = open->view())) break;
    }
    window->build(app_, context_, related, uri, viewOptions_);
    g_object_set_data(G_OBJECT(window->view()), windowKey, window.get());
    windows_.push_back(window);
    return window;
  }

  void deliverToPages(const std::string& event, const std::string& json) {
    for (const auto& window : windows_) {
      if (WebKitWebView* view = window->view()) dispatchToPage(view, event, json);
    }
  }

  static int onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self) {
    auto* app = static_cast<GtkShellApplication*>(self);
    if (!g_application_command_line_get_is_remote(commandLine) || !app->settings_.singleInstance ||
        !app->settings_.singleInstance->onSecondLaunch)
      return 0;
    SecondLaunch launch;
    int argc = 0;
    gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
    for (int i = 1; i < argc; ++i) launch.args.emplace_back(argv[i]);
    g_strfreev(argv);
    if (const gchar* cwd = g_application_command_line_get_cwd(commandLine))
      launch.workingDirectory = cwd;
    app->events_.post(
        [handler = app->settings_.singleInstance->onSecondLaunch, launch] { handler(launch); });
    return 0;
  }

  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session,
                                  gpointer self) {
    auto* app = static_cast<GtkShellApplication*>(self);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, app->settings_.name.c_str());
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), self);
  }

  // A WebDriver session asks for a new browsing context: a plain window on a blank page.
  static WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer self) {
    auto* app = static_cast<GtkShellApplication*>(self);
    WindowSettings settings;
    settings.title = app->settings_.name;
    return app->openOnUi(settings, "about:blank")->view();
  }

  AppSettings settings_;
  int argc_;
  char** argv_;
  ViewOptions viewOptions_;
  TaskPool events_{1};
  TaskPool requests_{requestThreads};
  RequestHook hook_;
  GtkApplication* app_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  std::vector<std::shared_ptr<GtkShellWindow>> windows_;  // UI thread only
  std::mutex listenersMutex_;
  std::map<std::string, std::vector<std::function<void(const std::string&)>>> eventListeners_;
};

}  // namespace
}  // namespace gtk

std::unique_ptr<Application> createApplication(const AppSettings& settings, int argc, char** argv) {
  gtk::releaseLargeBlocksInChildProcesses();
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    throw std::runtime_error(std::string("cannot open the display \"") + (display ? display : "") +
                             "\"");
  }
  gtk::markUiThread();
  g_set_application_name(settings.name.c_str());
  auto app = std::make_unique<gtk::GtkShellApplication>(settings, argc, argv);
  app->start();
  return app;
}

}  // namespace tavrel::shell
