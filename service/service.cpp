#include "service/service.h"

#include <sys/stat.h>

#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>
#include <fstream>
#include <thread>

#include "service/api/admin_routes.h"
#include "service/api/auth_routes.h"
#include "service/api/context.h"
#include "service/api/help_routes.h"
#include "service/api/router.h"
#include "service/api/sessions.h"
#include "service/api/summary_template_routes.h"
#include "service/api/user_routes.h"
#include "service/documents/project_document_routes.h"
#include "service/meetings/document_files.h"
#include "service/meetings/recording_routes.h"
#include "service/projects/history_routes.h"
#include "service/projects/notification_routes.h"
#include "service/projects/project_routes.h"
#include "service/recognition/recognition_pool.h"
#include "service/server/connection_places.h"
#include "service/server/http_server.h"
#include "service/stream/live_sockets.h"

namespace tavrel::service {

namespace {

constexpr const char* demoEmail = "demo@tavrel.local";
constexpr std::int64_t accessTokenSeconds = 15 * 60;
// A live socket's messages may carry up to a minute of held-back audio (1.9 MB).
constexpr std::size_t liveSocketMessageBytes = 2 * 1024 * 1024;
// Routes block on SQLite and on Argon2id hashing (64 MiB each): a few threads of their own keep
// the I/O threads free for live audio and bound the hashing memory.
constexpr std::size_t handlerThreads = 4;

std::string originOf(const char* scheme, const boost::asio::ip::tcp::endpoint& endpoint) {
  const auto address = endpoint.address();
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return std::string(scheme) + "://" + host + ":" + std::to_string(endpoint.port());
}

boost::asio::ip::tcp::endpoint listeningAddress(const std::string& text, bool allowRemote) {
  const auto endpoint = parseEndpoint(text);
  if (!allowRemote && !endpoint.address().is_loopback()) {
    throw std::runtime_error("refusing to listen on " + text +
                             ": not a loopback address (pass --allow-remote to allow it)");
  }
  return endpoint;
}

void makePrivateFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
}

// Creates or updates an enabled administrator with this password.
void seedAccount(AccountStore& accounts, const SeedUser& seed, PasswordCost cost,
                 const std::string& name) {
  auto account = accounts.findByEmail(seed.email);
  const bool exists = account.has_value();
  if (!exists) account.emplace();
  account->email = seed.email;
  if (account->name.empty()) account->name = name;
  account->passwordHash = hashPassword(seed.password, cost);
  account->enabled = true;
  account->locked = false;
  account->isAdmin = true;
  account->deletedAt.reset();
  if (exists) {
    accounts.update(*account);
  } else if (!accounts.create(*account)) {
    throw std::runtime_error("cannot create account " + seed.email);
  }
}

// The demo account: made on first start with a random password kept in a file only the user
// can read; later starts read it back.
std::optional<SeedUser> ensureDemoAccount(AccountStore& accounts,
                                          const std::filesystem::path& folder, PasswordCost cost) {
  const auto file = folder / "demo-account.txt";
  if (std::filesystem::exists(file)) {
    std::ifstream in(file);
    SeedUser demo;
    std::getline(in, demo.email);
    std::getline(in, demo.password);
    const auto account = accounts.findByEmail(demo.email);
    if (!account || account->deletedAt || demo.password.empty()) return std::nullopt;
    return demo;
  }
  if (accounts.findByEmail(demoEmail)) return std::nullopt;
  SeedUser demo{demoEmail, randomPassword(16)};
  seedAccount(accounts, demo, cost, "Demo User");
  const mode_t previous = umask(077);
  std::ofstream(file) << demo.email << "\n" << demo.password << "\n";
  umask(previous);
  return demo;
}

}  // namespace

struct Service::Parts {
  explicit Parts(const ServiceOptions& options)
      : dataFolder((makePrivateFolder(options.dataFolder), options.dataFolder)),
        database(dataFolder / "tavrel.db", builtInMigrations()),
        accounts(sqliteAccountStore(database)),
        refreshTokens(sqliteRefreshTokenStore(database)),
        accessTokens(loadOrCreateSigningKey(dataFolder / "signing.key"), accessTokenSeconds),
        loginThrottle(ThrottleLimits{}),
        notifications(sqliteNotificationStore(database)),
        projects(sqliteProjectStore(database)),
        projectHistory(sqliteProjectHistory(database)),
        recordings(sqliteRecordingStore(database)),
        participants(sqliteParticipantStore(database)),
        projectDocuments(sqliteProjectDocumentStore(database)),
        documentIngestion(*projectDocuments, documentFolder(dataFolder)),
        summaryTemplates(sqliteSummaryTemplateStore(database)),
        context{dataFolder,
                database,
                *accounts,
                *refreshTokens,
                accessTokens,
                loginThrottle,
                interactivePasswordCost(),
                *notifications,
                *projects,
                *projectHistory,
                *recordings,
                *participants,
                *summaryTemplates,
                accessChanges,
                meetingEndings,
                *projectDocuments,
                documentIngestion},
        router([this](const std::string& token) { return accountForToken(context, token); },
               CorsPolicy{{"tavrel://app"}, true},
               HostPolicy{[this] {
                            return std::vector{api->endpoint(), stream->endpoint()};
                          },
                          !options.allowRemote}) {
    // Lets `make run` and tests tell this service from anything else on the port.
    router.add("GET", "/api/v1/health", Access::open, [](Call&) {
      return Reply{200, {{"status", "ok"}, {"service", "tavrel-service"}}};
    });
    addAuthRoutes(router, context);
    addAdminRoutes(router, context);
    addRecordingRoutes(router, context);
    addUserRoutes(router, context);
    addProjectRoutes(router, context);
    addProjectDocumentRoutes(router, context);
    addHistoryRoutes(router, context);
    addNotificationRoutes(router, context);
    addSummaryTemplateRoutes(router, context);
    addHelpRoutes(router, context);
    if (options.allowTranscriptSeeding) addTranscriptSeedingRoutes(router, context);
  }

  std::filesystem::path dataFolder;
  Database database;
  std::unique_ptr<AccountStore> accounts;
  std::unique_ptr<RefreshTokenStore> refreshTokens;
  AccessTokens accessTokens;
  LoginThrottle loginThrottle;
  std::unique_ptr<NotificationStore> notifications;
  std::unique_ptr<ProjectStore> projects;
  std::unique_ptr<ProjectHistory> projectHistory;
  std::unique_ptr<RecordingStore> recordings;
  std::unique_ptr<ParticipantStore> participants;
  std::unique_ptr<ProjectDocumentStore> projectDocuments;
  DocumentIngestion documentIngestion;
  std::unique_ptr<SummaryTemplateStore> summaryTemplates;
  AccessChanges accessChanges;
  MeetingEndings meetingEndings;
  ServiceContext context;
  ApiRouter router;
  recognition::RecognitionPool recognitionPool;
  std::unique_ptr<LiveSockets> live;
  std::optional<SeedUser> demo;
  boost::asio::thread_pool handlers{handlerThreads};
  std::unique_ptr<HttpServer> api;
  std::unique_ptr<HttpServer> stream;
};

Service::Service(const ServiceOptions& options) : parts(std::make_unique<Parts>(options)) {
  if (options.seedUser) {
    seedAccount(*parts->accounts, *options.seedUser, parts->context.passwordCost, "Administrator");
  }
  parts->demo = ensureDemoAccount(*parts->accounts, parts->dataFolder, parts->context.passwordCost);
  const auto apiAddress = listeningAddress(options.apiAddress, options.allowRemote);
  const auto streamAddress = listeningAddress(options.streamAddress, options.allowRemote);
  ApiRouter& router = parts->router;
  parts->live = std::make_unique<LiveSockets>(
      LiveContext{parts->context, parts->recognitionPool, io,
                  LiveSettings{std::chrono::seconds(options.reconnectGraceSeconds),
                               std::chrono::seconds(options.transcriptInactivitySeconds),
                               {}}});
  LiveSockets& live = *parts->live;
  // Both origins share the process's descriptors.
  const std::size_t connectionCap = connectionCapFromFileLimit(2);
  parts->api = std::make_unique<HttpServer>(
      io, apiAddress, parts->handlers.get_executor(),
      [&router](http::Response& response, const http::Request& request, const std::string& peer) {
        router.serve(response, request, peer);
      },
      nullptr, ServerLimits{.maxConnections = connectionCap});
  parts->stream = std::make_unique<HttpServer>(
      io, streamAddress, parts->handlers.get_executor(),
      [&router](http::Response& response, const http::Request& request, const std::string& peer) {
        router.serve(response, request, peer);
      },
      [&live](std::shared_ptr<SocketSession> socket, const http::Request& upgrade) {
        live.accept(std::move(socket), upgrade);
      },
      ServerLimits{.maxMessageBytes = liveSocketMessageBytes, .maxConnections = connectionCap});
}

Service::~Service() = default;

std::string Service::apiOrigin() const {
  return originOf("http", parts->api->endpoint());
}

std::string Service::streamOrigin() const {
  return originOf("ws", parts->stream->endpoint());
}

std::optional<SeedUser> Service::demoAccount() const {
  return parts->demo;
}

void Service::run(unsigned threads) {
  boost::asio::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([this](const boost::system::error_code& error, int) {
    if (!error) stop();
  });
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i) workers.emplace_back([this] { io.run(); });
  io.run();
  for (auto& worker : workers) worker.join();
}

void Service::stop() {
  io.stop();
}

}  // namespace tavrel::service
