/*
 * Drives the updater end to end against a loopback HTTPS server and checks what a caller can
 * observe: results, states, events, requests seen by the server, and files on disk. The fixture
 * writes version 1.0.9 as the installed app, and its helpers build and sign an archive, serve it,
 * then serve a manifest that points at it. Tests then call check() before downloadAndInstall(),
 * because the download works on the release found by the last check. The updater's callbacks
 * append to lists in the fixture, which outlive each Updater, so a test that runs several cases
 * must clear the events or read only the newest.
 */
#include "updater/updater.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <thread>

#include "updater/events.h"
#include "updater/signing.h"
#include "updater/testing/archives.h"
#include "updater/testing/https_server.h"
#include "updater/testing/temp_folder.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using testing::Entry;
using Type = testing::Entry::Type;
using std::chrono::steady_clock;

// Two folders deep, which the relative artefact URLs depend on: "../../files/x" resolves from
// "/Tavrel/desktop/" to "/files/x", while a bare "x" resolves to "/Tavrel/desktop/x".
constexpr const char* manifestPath = "/Tavrel/desktop/stable.json";

// A deadline is a fixed point in time, so it is made anew for each operation; sharing one between
// a check and a download would leave the download only the remaining time.
Deadline soon(int seconds = 20) {
  return steady_clock::now() + std::chrono::seconds(seconds);
}

// A loopback update server, an installed app in a throwaway folder and a recording of events.
class UpdaterOverHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::writeAppFolder(root / "Tavrel", "1.0.9");
    // Taken right after the app is written and before an Updater exists, so later comparisons show
    // only what the updater changed.
    installedBefore = testing::listTree(root / "Tavrel");
  }

  // Platform and arch stay empty, so the updater uses those of the build; the expected texts with
  // "linux/amd64" and the expected query string therefore hold for an x86-64 Linux build. The
  // callbacks capture the fixture, which must outlive the Updater.
  UpdaterConfig config() {
    UpdaterConfig c;
    c.currentVersion = "1.0.9";
    c.source = makeManifestSource(server.url(manifestPath), "stable");
    c.publicKey = keys.publicPem;
    c.installation = root / "Tavrel";
    c.http.caFileForTesting = server.caFile();
    c.emit = [this](const std::string& event, const std::string& json) {
      // A callback can run on a thread other than the test's, as when a download is started
      // through std::async, so the lists are filled under the lock.
      std::lock_guard lock(mu);
      events.emplace_back(event, json);
    };
    c.onFailure = [this](const StageFailure& failure) {
      std::lock_guard lock(mu);
      failures.push_back(failure);
    };
    return c;
  }

  // Event names so far, with progress events folded into one.
  std::vector<std::string> eventNames() {
    std::lock_guard lock(mu);
    std::vector<std::string> names;
    for (const auto& [name, json] : events) {
      // Only a progress event that directly follows another is dropped. Other repeats stay, so a
      // stage announced twice still fails an exact comparison: progress, progress, complete gives
      // progress, complete, but verifying, verifying stays as two.
      if (names.empty() || names.back() != name || name != events::downloadProgress) {
        names.push_back(name);
      }
    }
    return names;
  }

  std::string lastPayload(const std::string& name) {
    std::lock_guard lock(mu);
    // Searches from the newest event backwards, so payloads of earlier cases do not get in the
    // way. With no such event the result is an empty string, which the JSON parser rejects with an
    // exception, so the calling test fails.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->first == name) return it->second;
    }
    return "";
  }

  // Builds an artefact file holding the app folder at `version`, signs it and serves it at
  // `path`; returns its manifest entry with `url` as written in the manifest.
  ManifestArtifact publish(const std::string& path, const std::string& url,
                           const std::vector<Entry>& entries, ArchiveKind kind,
                           const std::string& digestAlgo = "sha256",
                           const std::string& signatureAlgo = "ed25519") {
    // Archives go to `files` rather than `root`, as nothingStaged() counts what lies in `root`.
    // Only the last part of the path is kept, so two paths with the same file name share one file.
    const fs::path file = files / fs::path(path).filename();
    testing::writeArchive(file, kind, entries);
    server.serveFile(path, file);
    // Signing reads the file from disk, so the archive must be complete by now. A test that
    // changes the file afterwards gets an entry that no longer matches the served bytes.
    ManifestArtifact a =
        signedArtifact(file.string(), url, keys.privatePem, digestAlgo, signatureAlgo);
    a.platform = "linux";
    // Written as "x86_64" although the updater asks for "amd64"; the tests that stage a release
    // rely on the two being matched.
    a.arch = "x86_64";
    return a;
  }

  // `extra` lands directly after the artefact array, so it must start with a comma to keep the
  // JSON valid. The version is inserted without escaping. Tests that loop call this once per case
  // and rely on the latest body being the one served.
  void serveManifest(const std::string& version, const std::vector<ManifestArtifact>& artifacts,
                     const std::string& extra = "") {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& a : artifacts) list.push_back(artifactJson(a));
    std::string body = R"({"schemaVersion":1,"version":")" + version +
                       R"(","channel":"stable","notes":"Fixes.","artifacts":)" + list.dump() +
                       extra + "}";
    server.serve(manifestPath, 200, body);
  }

  // The VERSION text is compared as well as the listing, because a release unpacked over the app
  // would leave "1.1.0\n" there.
  bool installedUntouched() {
    return testing::listTree(root / "Tavrel") == installedBefore &&
           testing::readFile(root / "Tavrel/share/VERSION") == "1.0.9\n";
  }

  // True when nothing but the installed app sits in its parent folder.
  bool nothingStaged() {
    // The listing of `root` holds the app's own entries plus one for the "Tavrel" folder itself; a
    // leftover staging folder would push the count above that.
    return testing::listTree(root.path()).size() == installedBefore.size() + 1;
  }

  testing::HttpsServer server;
  testing::TempFolder root, files;
  // Made afresh for each test, since the fixture is constructed once per test; publish() signs
  // with the private half and config() hands the public half to the updater.
  KeyPair keys = makeKeyPair("ed25519");
  std::vector<std::string> installedBefore;
  std::mutex mu;
  std::vector<std::pair<std::string, std::string>> events;
  std::vector<StageFailure> failures;
};

// Proves answers that mean "no update" end in "up-to-date" without an error.
TEST_F(UpdaterOverHttps, TreatsTheseAnswersAsNoUpdate) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // "v1.2.0" and the "Beta" release both carry a higher number than 1.0.9, so it is the prefix and
  // the channel that rule them out, not the version comparison.
  const std::vector<Case> cases{
      {"not found", 404, "missing"},
      {"no content", 204, ""},
      {"same version", 200, R"({"version":"1.0.9","artifacts":[{"url":"a.zip"}]})"},
      {"older version", 200, R"({"version":"1.0.8","artifacts":[{"url":"a.zip"}]})"},
      {"v prefix", 200, R"({"version":"v1.2.0","artifacts":[{"url":"a.zip"}]})"},
      {"other channel", 200,
       R"({"version":"1.2.0","channel":"Beta","artifacts":[{"url":"a.zip"}]})"},
  };
  for (const auto& c : cases) {
    testing::HttpsServer local;
    local.serve(manifestPath, c.status, c.body);
    UpdaterConfig cfg = config();
    cfg.source.url = local.url(manifestPath);
    // The CA file has to come from the same server as the URL, so both are replaced together.
    cfg.http.caFileForTesting = local.caFile();
    // The event list belongs to the fixture and would otherwise grow across cases; the second case
    // would then see four names instead of two.
    events.clear();
    Updater updater(cfg);
    EXPECT_FALSE(updater.check(soon()).has_value()) << c.what;
    EXPECT_EQ(updater.state(), UpdaterState::upToDate) << c.what;
    EXPECT_EQ(eventNames(), (std::vector<std::string>{events::checkStarted, events::noUpdate}))
        << c.what;
  }
}

// Proves each failing manifest gives its message, state "error" and a "check" error event.
TEST_F(UpdaterOverHttps, RefusesBadManifestsWithTheirMessages) {
  // The match is exact, repeated word included, so a change in how the layers wrap an error shows
  // up here.
  const std::string prefix = "updater: all providers failed: endpoint: endpoint: ";
  struct Case {
    int status;
    std::string body;
    std::string message;
  };
  // The entries with a bad URL or digest name no platform or no arch, and still get as far as the
  // URL and digest checks: an absent field does not exclude an artefact. Schema version 2 is
  // refused even though 9.0.0 would be newer.
  const std::vector<Case> cases{
      {500, "oops", "manifest request failed: HTTP 500"},
      {200, R"({"schemaVersion":2,"version":"9.0.0"})",
       "manifest schemaVersion 2 is newer than supported version 1"},
      {200, R"({"schemaVersion":1,"notes":"x"})", "manifest missing version"},
      {200, R"({"version":"2.0.0","artifacts":[{"url":"a.zip","platform":"windows"}]})",
       "manifest 2.0.0 has no artifact for linux/amd64"},
      {200, R"({"version":"2.0.0","artifacts":[{"platform":"linux"}]})",
       "artifact for linux/amd64 has no url"},
      {200, R"({"version":"2.0.0","artifacts":[{"url":"ftp://x.test/a.zip"}]})",
       "artifact url: unsupported scheme \"ftp\""},
      {200, R"({"version":"2.0.0","artifacts":[{"url":"a.zip","digest":"@@"}]})",
       "manifest 2.0.0, artifact for linux/amd64: digest is not valid Base64"},
  };
  for (const auto& c : cases) {
    testing::HttpsServer local;
    local.serve(manifestPath, c.status, c.body);
    UpdaterConfig cfg = config();
    cfg.source.url = local.url(manifestPath);
    cfg.http.caFileForTesting = local.caFile();
    Updater updater(cfg);
    try {
      updater.check(soon());
      // ADD_FAILURE records the failure and carries on, where FAIL would leave the test and skip
      // the remaining cases.
      ADD_FAILURE() << c.message << " was not reported";
    } catch (const UpdateError& e) {
      EXPECT_EQ(e.what(), prefix + c.message);
    }
    EXPECT_EQ(updater.state(), UpdaterState::error);
    // Events are not cleared between these cases. The newest error is read, and as each case has
    // its own message, one left from an earlier case would not match.
    const auto record = nlohmann::json::parse(lastPayload(events::error));
    EXPECT_EQ(record["stage"], "check");
    EXPECT_EQ(record["message"], prefix + c.message);
    EXPECT_EQ(record["provider"], "endpoint");
    // A count of one also shows that the HTTP 500 answer is not retried.
    EXPECT_EQ(local.requests().size(), 1u) << "nothing but the manifest is fetched";
  }
}

// Proves a manifest that does not decode is reported as such.
TEST_F(UpdaterOverHttps, ReportsUndecodableManifests) {
  server.serve(manifestPath, 200, "{not json");
  Updater updater(config());
  try {
    updater.check(soon());
    FAIL();
  } catch (const UpdateError& e) {
    // Only the start is compared, because the rest of the text comes from the JSON parser.
    EXPECT_TRUE(std::string(e.what()).starts_with(
        "updater: all providers failed: endpoint: endpoint: decode manifest: "))
        << e.what();
  }
}

// Proves the request shape: sorted query parameters and the "Accept" headers of both requests.
TEST_F(UpdaterOverHttps, SendsTheDocumentedRequests) {
  const auto entry = publish("/files/Tavrel.tar.gz", "../../files/Tavrel.tar.gz",
                             testing::appBundleEntries("Tavrel", "1.1.0"), ArchiveKind::tarGzip);
  serveManifest("1.1.0", {entry});
  Updater updater(config());
  ASSERT_TRUE(updater.check(soon()).has_value());
  updater.downloadAndInstall(soon());
  const auto seen = server.requests();
  // Fatal on purpose: the lines below index both requests.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, manifestPath);
  EXPECT_EQ(seen[0].query, "arch=amd64&channel=stable&platform=linux&version=1.0.9");
  EXPECT_EQ(seen[0].accept, "application/json");
  EXPECT_EQ(seen[1].path, "/files/Tavrel.tar.gz");
  EXPECT_EQ(seen[1].accept, "application/octet-stream");
}

// `servedAt` is the path the server answers on, while `urlInManifest` is what the manifest says;
// keeping them apart lets each case also test how the URL is resolved against the manifest's
// address.
struct GoodRelease {
  const char* what;
  ArchiveKind kind;
  const char* servedAt;
  const char* urlInManifest;
  const char* digestAlgo;
  const char* signatureAlgo;
};

// Proves good releases of every form are downloaded, verified and staged beside the app,
// with the events in order, and the installed app left as it was.
TEST_F(UpdaterOverHttps, StagesGoodReleasesOfEveryForm) {
  const GoodRelease cases[] = {
      {"tar.gz, sha256, ed25519", ArchiveKind::tarGzip, "/d/Tavrel-1.1.0.tar.gz",
       "../../d/Tavrel-1.1.0.tar.gz", "sha256", "ed25519"},
      {"zip, sha512, ed25519", ArchiveKind::zip, "/d/Tavrel-1.1.0.zip", "/d/Tavrel-1.1.0.zip",
       "sha512", "ed25519"},
      {"relative URL with a query, ed25519ph", ArchiveKind::zip, "/Tavrel/desktop/Tavrel.zip",
       "Tavrel.zip?token=abc", "sha512", "ed25519ph"},
  };
  for (const auto& c : cases) {
    events.clear();
    const auto entry =
        publish(c.servedAt, c.urlInManifest, testing::appBundleEntries("Tavrel", "1.1.0"), c.kind,
                c.digestAlgo, c.signatureAlgo);
    serveManifest("1.1.0", {entry});
    Updater updater(config());
    const auto release = updater.check(soon());
    ASSERT_TRUE(release.has_value()) << c.what;
    EXPECT_EQ(release->version, "1.1.0");
    // The query must survive resolution: "Tavrel.zip?token=abc" becomes the served path under
    // "/Tavrel/desktop/" with "?token=abc" at its end. The other cases expect the served URL
    // alone.
    EXPECT_EQ(
        release->artifactURL(),
        server.url(c.servedAt) +
            (std::string(c.urlInManifest).find('?') != std::string::npos ? "?token=abc" : ""));
    EXPECT_EQ(updater.state(), UpdaterState::available);
    updater.downloadAndInstall(soon());
    EXPECT_EQ(updater.state(), UpdaterState::ready) << c.what;
    const fs::path staged = updater.stagedPath();
    EXPECT_EQ(staged.filename(), "Tavrel") << c.what;
    // The staged app sits in a folder of its own, as root/<staging folder>/Tavrel, so two steps up
    // lead to the folder that also holds the installed app.
    EXPECT_EQ(staged.parent_path().parent_path(), root.path()) << "staged beside the app";
    EXPECT_EQ(testing::readFile(staged / "share/VERSION"), "1.1.0\n") << c.what;
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{events::checkStarted, events::updateAvailable,
                                        events::downloadStarted, events::downloadProgress,
                                        events::downloadComplete, events::verifying,
                                        events::installing, events::updateReady}))
        << c.what;
    // The last progress event must report the full size, so a listener that shows a progress bar
    // ends at 100 percent.
    const auto progress = nlohmann::json::parse(lastPayload(events::downloadProgress));
    EXPECT_EQ(progress["written"], entry.size);
    EXPECT_EQ(progress["total"], entry.size);
    EXPECT_EQ(nlohmann::json::parse(lastPayload(events::updateReady))["version"], "1.1.0");
    EXPECT_TRUE(installedUntouched()) << c.what;
  }
}

// Proves a new download discards the release staged before it.
TEST_F(UpdaterOverHttps, DiscardsAnEarlierStagedRelease) {
  serveManifest("1.1.0", {publish("/a.zip", "/a.zip", testing::appBundleEntries("Tavrel", "1.1.0"),
                                  ArchiveKind::zip)});
  Updater updater(config());
  updater.check(soon());
  updater.downloadAndInstall(soon());
  // Kept before the second download, after which stagedPath() gives the new location.
  const fs::path first = updater.stagedPath();
  // The running version is still 1.0.9 while a release is merely staged, so a second check finds
  // 1.1.0 again.
  updater.check(soon());
  updater.downloadAndInstall(soon());
  // Both paths end in "Tavrel", so the staging folders above them are compared. The old folder
  // must be gone as a whole, not just the app inside it, and the new one must survive that
  // removal.
  EXPECT_NE(first.parent_path(), updater.stagedPath().parent_path());
  EXPECT_FALSE(fs::exists(first.parent_path()));
  EXPECT_TRUE(fs::exists(updater.stagedPath() / "bin/tavrel"));
}

// Proves bad, tampered or broken releases are refused at their stage and leave nothing staged.
TEST_F(UpdaterOverHttps, RefusesBadReleasesAndCleansUp) {
  struct Case {
    const char* what;
    // A function rather than a ready entry, so that each archive is built and served only when the
    // loop reaches its case.
    std::function<ManifestArtifact()> entry;
    const char* stage;
    std::string message;
  };
  // Declared before the cases because their functions capture it by reference.
  const auto app = testing::appBundleEntries("Tavrel", "1.1.0");
  const std::vector<Case> cases{
      {"no signature",
       [&] {
         auto e = publish("/1.zip", "/1.zip", app, ArchiveKind::zip);
         e.signature.clear();
         e.signatureAlgo.clear();
         return e;
       },
       "verify", "updater: a public key is configured, so the release must carry a signature"},
      {"digest mismatch",
       [&] {
         auto e = publish("/2.zip", "/2.zip", app, ArchiveKind::zip);
         // Rewrites the served file after it was signed. The server then sends 6.6.6 while the
         // manifest still holds the digest of the 1.1.0 archive.
         testing::writeArchive(files / "2.zip", ArchiveKind::zip,
                               testing::appBundleEntries("Tavrel", "6.6.6"));
         return e;
       },
       "verify", "updater: digest mismatch"},
      {"signed by another key",
       [&] {
         auto e = publish("/3.zip", "/3.zip", app, ArchiveKind::zip);
         const KeyPair other = makeKeyPair("ed25519");
         // Signs the same bytes again with a key the updater does not know, so the digest matches
         // and the signature check alone can refuse the release.
         return signedArtifact((files / "3.zip").string(), "/3.zip", other.privatePem, "sha256",
                               "ed25519");
       },
       "verify", "updater: signature verification failed"},
      {"two top-level entries",
       [&] {
         auto entries = app;
         // Added before publish(), so the archive is correctly signed and passes verification; the
         // refusal has to come from unpacking, which finds "Tavrel" and "README.txt" at the top.
         entries.push_back({"README.txt", Type::file, "hello", false});
         return publish("/4.zip", "/4.zip", entries, ArchiveKind::zip);
       },
       "install", "updater: archive must contain exactly one top-level entry, got 2"},
      {"link leading out of the app folder",
       [&] {
         auto entries = app;
         // From "Tavrel/share" two steps up reach the unpack folder, and the other two go above
         // it. This archive too is validly signed, so a good signature does not exempt its
         // contents from the link check.
         entries.push_back({"Tavrel/share/passwd", Type::symlink, "../../../../etc/passwd", false});
         return publish("/7.tar.gz", "/7.tar.gz", entries, ArchiveKind::tarGzip);
       },
       "install", "updater: unpack: link \"Tavrel/share/passwd\" points outside the target folder"},
      {"truncated on the server after signing",
       [&] {
         auto e = publish("/8.tar.gz", "/8.tar.gz", app, ArchiveKind::tarGzip);
         testing::truncateFile(files / "8.tar.gz", 0.5);
         // Without a declared size the shortened file has to be caught by its digest.
         e.size = 0;
         return e;
       },
       "verify", "updater: digest mismatch"},
      {"missing artefact",
       [&] {
         auto e = publish("/5.zip", "/5.zip", app, ArchiveKind::zip);
         e.url = "/gone.zip";
         return e;
       },
       "download", "endpoint: download: HTTP 404"},
      {"unknown digest",
       [&] {
         auto e = publish("/6.zip", "/6.zip", app, ArchiveKind::zip);
         // The expected stage is "download" although a digest is involved: an unknown algorithm is
         // refused before verification begins.
         e.digestAlgo = "md5";
         return e;
       },
       "download", "updater: unsupported digest algorithm \"md5\""},
  };
  for (const auto& c : cases) {
    serveManifest("1.1.0", {c.entry()});
    Updater updater(config());
    // The check succeeds in every case, as it reads only the manifest; the faults come to light in
    // downloadAndInstall().
    ASSERT_TRUE(updater.check(soon()).has_value()) << c.what;
    try {
      updater.downloadAndInstall(soon());
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const UpdateError& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
    EXPECT_EQ(updater.state(), UpdaterState::error) << c.what;
    EXPECT_EQ(nlohmann::json::parse(lastPayload(events::error))["stage"], c.stage) << c.what;
    // Guards the back() calls below, which are undefined on an empty vector. The list is not
    // cleared between cases, so its last element is the one to look at.
    ASSERT_FALSE(failures.empty()) << c.what;
    EXPECT_EQ(failures.back().stage, c.stage) << c.what;
    EXPECT_EQ(failures.back().message, c.message) << c.what;
    EXPECT_EQ(failures.back().provider, "endpoint") << c.what;
    EXPECT_TRUE(updater.stagedPath().empty()) << c.what;
    EXPECT_TRUE(nothingStaged()) << c.what << ": "
                                 << ::testing::PrintToString(testing::listTree(root.path()));
    EXPECT_TRUE(installedUntouched()) << c.what;
    EXPECT_THROW(updater.restart(), UpdateError) << "nothing to restart into";
  }
}

// Proves redirects are followed up to ten and the eleventh stops the request.
TEST_F(UpdaterOverHttps, FollowsAtMostTenRedirects) {
  // Each hop leads to the next and hop 10 to the manifest. Starting at hop1 takes nine redirects
  // to reach hop10 and a tenth to the manifest, which is allowed; starting at hop0 makes it
  // eleven.
  for (int i = 0; i < 11; ++i) {
    server.routes().Get(
        "/hop" + std::to_string(i), [this, i](const httplib::Request&, httplib::Response& r) {
          r.set_redirect(i == 10 ? std::string(manifestPath) : "/hop" + std::to_string(i + 1));
        });
  }
  // A 404 counts as "no update", so reaching the end of the chain needs no manifest and ends
  // without an exception.
  server.serve(manifestPath, 404, "");
  for (const auto& [start, ok] : {std::pair{"/hop1", true}, std::pair{"/hop0", false}}) {
    UpdaterConfig cfg = config();
    cfg.source.url = server.url(start);
    Updater updater(cfg);
    if (ok) {
      EXPECT_FALSE(updater.check(soon()).has_value());
    } else {
      try {
        updater.check(soon());
        ADD_FAILURE() << "eleven redirects were followed";
      } catch (const UpdateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "updater: all providers failed: endpoint: endpoint: fetch manifest: stopped "
                  "after 10 redirects");
      }
    }
  }
}

// Proves an "Authorization" header is not carried to another host on a redirect.
TEST_F(UpdaterOverHttps, DropsAuthorizationOnRedirectToAnotherHost) {
  server.routes().Get("/moved.json", [this](const httplib::Request&, httplib::Response& r) {
    // Leads back to the same server under the name "localhost", so both requests land in one
    // recording, yet the host name differs and the header must be dropped.
    r.set_redirect(server.localhostURL(manifestPath));
  });
  server.serve(manifestPath, 404, "");
  UpdaterConfig cfg = config();
  cfg.source.url = server.url("/moved.json");
  cfg.source.headers = {"Authorization: Bearer secret"};
  Updater updater(cfg);
  updater.check(soon());
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].authorization, "Bearer secret");
  // Compares the first nine characters only, since the Host header also carries the port.
  EXPECT_EQ(seen[1].host.substr(0, 9), "localhost");
  EXPECT_EQ(seen[1].authorization, "");
}

// Proves an "Authorization" header is not carried from "https" down to "http" on a redirect,
// although the host stays the same.
TEST_F(UpdaterOverHttps, DropsAuthorizationOnRedirectToPlainHttp) {
  httplib::Server plain;
  std::mutex seenMu;
  std::vector<std::string> seen;  // the Authorization header of each plain request
  plain.Get(manifestPath, [&](const httplib::Request& request, httplib::Response& r) {
    std::lock_guard lock(seenMu);
    seen.push_back(request.get_header_value("Authorization"));
    r.status = 404;
  });
  // Binding comes before listening because the redirect needs the port number; the route is
  // registered before the thread starts to serve.
  const int port = plain.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { plain.listen_after_bind(); });
  server.routes().Get("/moved.json", [port](const httplib::Request&, httplib::Response& r) {
    r.set_redirect("http://127.0.0.1:" + std::to_string(port) + manifestPath);
  });
  UpdaterConfig cfg = config();
  cfg.source.url = server.url("/moved.json");
  cfg.source.headers = {"Authorization: Bearer secret"};
  Updater updater(cfg);
  // Not an ASSERT: leaving the test here would destroy a thread that is still joinable, which
  // terminates the program.
  EXPECT_FALSE(updater.check(soon()).has_value());
  // stop() makes listen_after_bind() return, without which join() would block. After the join no
  // handler can run, so `seen` is read without its lock.
  plain.stop();
  serving.join();
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].authorization, "Bearer secret");
  // One empty string means exactly one plain request arrived and its Authorization header was
  // absent; an empty vector would mean the redirect was not followed.
  EXPECT_EQ(seen, std::vector<std::string>{""}) << "the plain request carried no credentials";
}

// Proves a second download while one runs fails at once with the in-progress error.
TEST_F(UpdaterOverHttps, RefusesASecondDownloadWhileOneRuns) {
  // `entered` tells the test that the first download has reached the server, and `release` holds
  // it there. The handler may run only once, since setting a promise twice throws.
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  server.routes().Get("/slow.zip", [&](const httplib::Request&, httplib::Response& r) {
    entered.set_value();
    released.wait();
    // Makes the first download fail once released, so no real archive is needed; that is why the
    // call in the other thread expects an UpdateError.
    r.status = 500;
  });
  ManifestArtifact entry;
  entry.url = "/slow.zip";
  serveManifest("1.1.0", {entry});
  Updater updater(config());
  updater.check(soon());
  // The async policy is required: a deferred task would not start until get(), and the wait for
  // `entered` would then block forever.
  auto first = std::async(std::launch::async,
                          [&] { EXPECT_THROW(updater.downloadAndInstall(soon()), UpdateError); });
  entered.get_future().wait();
  EXPECT_EQ(updater.state(), UpdaterState::downloading);
  EXPECT_TRUE(updater.busy());
  try {
    // Must return while the first download is still held, because the release comes only after it;
    // a call that queued behind the first would hang the test.
    updater.downloadAndInstall(soon());
    ADD_FAILURE() << "a second download started";
  } catch (const UpdateError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::downloadInProgress);
    EXPECT_STREQ(e.what(), "updater: download already in progress");
  }
  release.set_value();
  first.get();
  EXPECT_FALSE(updater.busy());
  // The refused call must not have sent a request of its own.
  EXPECT_EQ(server.countOf("/slow.zip"), 1u);
}

// Proves a passed deadline ends the request with the deadline error.
TEST_F(UpdaterOverHttps, EndsAtTheDeadline) {
  std::promise<void> release;
  auto released = release.get_future().share();
  server.routes().Get(manifestPath, [&](const httplib::Request&, httplib::Response& r) {
    // Holds the answer far beyond the 200 ms deadline, so the client has to give up first. The
    // five-second limit lets the handler finish even if the promise is not set.
    released.wait_for(std::chrono::seconds(5));
    r.status = 404;
  });
  Updater updater(config());
  try {
    updater.check(steady_clock::now() + std::chrono::milliseconds(200));
    ADD_FAILURE() << "the deadline passed unnoticed";
  } catch (const UpdateError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::deadlineExceeded) << e.what();
  }
  // Lets the waiting handler return at once, so that stopping the server need not wait out the
  // five seconds.
  release.set_value();
}

}  // namespace
}  // namespace tavrel::updater
