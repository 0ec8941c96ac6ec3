// The release tool as a maintainer runs it: its key pair, artefact signatures and manifests
// are served over loopback HTTPS and must be accepted by the updater.

#include <gtest/gtest.h>

#include <cstdlib>

#include "updater/bundle.h"
#include "updater/testing/archives.h"
#include "updater/testing/https_server.h"
#include "updater/testing/temp_folder.h"
#include "updater/updater.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;

// Runs the release tool as a shell command and then lets a real updater judge what it wrote.
// tool() hands back the status from std::system, so 0 is success and a refusal is anything else;
// standard output is dropped while error output stays visible in the test log. The fixture holds a
// temporary folder and an HTTPS server, and its installFrom plays the updater's part. A test makes
// the key pair before it publishes, and serves both artefact and manifest before it calls
// installFrom.
int tool(const std::string& arguments) {
  return std::system((std::string("'") + RELEASE_TOOL + "' " + arguments + " >/dev/null").c_str());
}

class ReleaseTool : public ::testing::Test {
 protected:
  // Quotes a path for the command line that tool() passes to the shell, so spaces in it survive.
  // The path itself must not contain a single quote, which would end the quoting early.
  std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

  // Checks and stages from the served manifest with `publicKey`; returns the staged `file`
  // (the stand-in releases' version by default).
  std::string installFrom(const fs::path& publicKey, const fs::path& file = "share/VERSION") {
    testing::writeAppFolder(root / "Tavrel", "1.0.9");
    UpdaterConfig config;
    config.currentVersion = "1.0.9";
    config.source = makeManifestSource(server.url("/Tavrel/desktop/stable.json"), "stable");
    config.publicKey = testing::readFile(publicKey);
    config.http.caFileForTesting = server.caFile();
    config.installation = root / "Tavrel";
    Updater updater(config);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    if (!updater.check(deadline)) return "no update";
    updater.downloadAndInstall(deadline);
    return testing::readFile(updater.stagedPath() / file);
  }

  testing::HttpsServer server;
  testing::TempFolder root;
};

// Proves releases made by the tool with each algorithm are verified and staged by the updater.
TEST_F(ReleaseTool, PublishesReleasesTheUpdaterAccepts) {
  struct Case {
    const char* keyType;
    const char* digest;
    const char* algorithm;
  };
  const Case cases[] = {{"ed25519", "sha256", "ed25519"},
                        {"ed25519", "sha512", "ed25519"},
                        {"ed25519", "sha512", "ed25519ph"},
                        {"ecdsa-p256", "sha256", "ecdsa-p256"}};
  int n = 0;
  for (const auto& c : cases) {
    // Numbers the files and the version of a case, so that cases don't share them: the second one
    // uses private2.pem, Tavrel-2.tar.gz and version 1.1.2.
    const std::string tag = std::to_string(++n);
    const fs::path privateKey = root / ("private" + tag + ".pem"),
                   publicKey = root / ("public" + tag + ".pem");
    ASSERT_EQ(tool("keygen --type " + std::string(c.keyType) + " --private " + q(privateKey) +
                   " --public " + q(publicKey)),
              0);
    const fs::path artefact = root / ("Tavrel-" + tag + ".tar.gz");
    testing::writeArchive(artefact, ArchiveKind::tarGzip,
                          testing::appBundleEntries("Tavrel", "1.1." + tag));
    // The artefact is served beside stable.json because --url below is a bare file name, which the
    // updater has to resolve against the manifest's address.
    server.serveFile("/Tavrel/desktop/" + artefact.filename().string(), artefact);
    const fs::path manifest = root / ("stable" + tag + ".json");
    ASSERT_EQ(tool("publish --manifest " + q(manifest) + " --key " + q(privateKey) + " --file " +
                   q(artefact) + " --url " + artefact.filename().string() + " --version 1.1." +
                   tag + " --digest " + c.digest + " --algo " + c.algorithm + " --notes 'Faster.'"),
              0);
    server.serve("/Tavrel/desktop/stable.json", 200, testing::readFile(manifest));
    EXPECT_EQ(installFrom(publicKey), "1.1." + tag + "\n") << c.algorithm << " " << c.digest;
  }
}

// Proves publishing updates a manifest: same version keeps other platforms, a new one starts over.
TEST_F(ReleaseTool, UpdatesAnExistingManifest) {
  const fs::path key = root / "k.pem", pub = root / "p.pem", manifest = root / "stable.json";
  ASSERT_EQ(tool("keygen --private " + q(key) + " --public " + q(pub)), 0);
  testing::writeArchive(root / "a.zip", ArchiveKind::zip, testing::appBundleEntries("Tavrel", "1"));
  // Publishes the same a.zip under whatever version is given, as only the manifest is examined.
  // `extra` is not quoted, so an empty string adds no argument.
  auto publish = [&](const std::string& version, const std::string& platform,
                     const std::string& extra) {
    return tool("publish --manifest " + q(manifest) + " --key " + q(key) + " --file " +
                q(root / "a.zip") + " --url a.zip --version " + version + " --platform " +
                platform + " " + extra);
  };
  auto read = [&] { return nlohmann::json::parse(testing::readFile(manifest)); };
  ASSERT_EQ(publish("1.1.0", "linux", ""), 0);
  ASSERT_EQ(publish("1.1.0", "darwin", "--mandatory"), 0);
  // Publishing linux again must replace its entry, not add a third. Coming without --mandatory, it
  // also clears the flag that the darwin release set.
  ASSERT_EQ(publish("1.1.0", "linux", ""), 0);
  auto m = read();
  EXPECT_EQ(m["schemaVersion"], 1);
  EXPECT_EQ(m["channel"], "stable");
  EXPECT_EQ(m["metadata"]["mandatory"], false);
  ASSERT_EQ(m["artifacts"].size(), 2u);
  EXPECT_EQ(m["artifacts"][0]["platform"], "darwin");
  EXPECT_EQ(m["artifacts"][1]["platform"], "linux");
  ASSERT_EQ(publish("1.2.0", "linux", "--mandatory"), 0);
  m = read();
  EXPECT_EQ(m["version"], "1.2.0");
  EXPECT_EQ(m["metadata"]["mandatory"], true);
  // The new version drops the darwin and linux entries of 1.1.0 and leaves just its own.
  EXPECT_EQ(m["artifacts"].size(), 1u);
  EXPECT_NE(tool("publish --manifest " + q(manifest)), 0) << "missing options are refused";
  EXPECT_NE(tool("sign --key " + q(key) + " --file " + q(root / "a.zip") + " --algo rsa"), 0);
}

// Proves the tool packages an installation the updater recognises, and never marks a folder
// that already holds something else.
TEST_F(ReleaseTool, PackagesInstallations) {
  testing::writeFile(root / "build/tavrel", "#!/bin/sh\n", true);
  const fs::path installed = root / "dist/Tavrel";
  ASSERT_EQ(tool("package --program " + q(root / "build/tavrel") + " --folder " + q(installed)), 0);
  const InstalledApp app = installedAppOf(installed / "bin/tavrel");
  EXPECT_EQ(app.bundle, installed);
  EXPECT_EQ(app.executable, "bin/tavrel");
  EXPECT_EQ(tool("package --program " + q(root / "build/tavrel") + " --folder " + q(installed)), 0)
      << "an installation is packaged again in place";

  // Like an installation, this folder has a share directory, but its content belongs to someone
  // else.
  testing::writeFile(root / "home/.local/share/notes.txt", "mine");
  EXPECT_NE(tool("package --program " + q(root / "build/tavrel") + " --folder " +
                 q(root / "home/.local")),
            0);
  // The whole tree is compared, so a bin folder or marker left behind by the refused run would
  // show up here.
  EXPECT_EQ(testing::listTree(root / "home"),
            (std::vector<std::string>{".local", ".local/share", ".local/share/notes.txt"}));
}

// Proves publish refuses what the updater could never take: a version the version rule cannot
// order, and an archive whose folder is not an installation.
TEST_F(ReleaseTool, RefusesReleasesTheUpdaterWouldNeverInstall) {
  const fs::path key = root / "k.pem", pub = root / "p.pem", manifest = root / "stable.json";
  ASSERT_EQ(tool("keygen --private " + q(key) + " --public " + q(pub)), 0);
  testing::writeArchive(root / "good.tar.gz", ArchiveKind::tarGzip,
                        testing::appBundleEntries("Tavrel", "1.1.0"));
  auto unmarked = testing::appBundleEntries("Tavrel", "1.1.0");
  // Drops the installation marker, which is the last entry. The assertion below stops the test if
  // the order of the entries changes and something else was removed.
  unmarked.pop_back();
  ASSERT_TRUE(unmarked.back().name.ends_with("VERSION"));
  testing::writeArchive(root / "unmarked.tar.gz", ArchiveKind::tarGzip, unmarked);
  auto publish = [&](const std::string& file, const std::string& version) {
    return tool("publish --manifest " + q(manifest) + " --key " + q(key) + " --file " +
                q(root / file) + " --url " + file + " --version " + version);
  };
  // A leading letter, a fourth number and a plain word. The archive is the good one, so the
  // version alone causes the refusal.
  for (const char* version : {"v1.1.0", "1.1.0.0", "latest"}) {
    EXPECT_NE(publish("good.tar.gz", version), 0) << version;
  }
  EXPECT_NE(publish("unmarked.tar.gz", "1.1.0"), 0);
  EXPECT_FALSE(fs::exists(manifest)) << "nothing was published";
  // The same command succeeds once version and archive are both good, which shows that the
  // refusals did not come from the key or the other options.
  EXPECT_EQ(publish("good.tar.gz", "1.1.0"), 0);
}

// A build folder as the release command reads it: the CMake cache's version and release key,
// the program, and a CPack configuration (here one stand-in package).
void writeBuildFolder(const fs::path& build, const std::string& cache) {
  testing::writeFile(build / "CMakeCache.txt", cache);
  testing::writeFile(build / "bin/tavrel", "#!/bin/sh\necho 1.1.0\n", true);
  testing::writeFile(build / "tree/bin/tavrel-service", "#!/bin/sh\n", true);
  testing::writeFile(build / "CPackConfig.cmake",
                     "set(CPACK_GENERATOR DEB)\n"
                     "set(CPACK_PACKAGE_NAME tavrel)\n"
                     "set(CPACK_PACKAGE_VERSION 1.1.0)\n"
                     "set(CPACK_PACKAGE_FILE_NAME tavrel_1.1.0_amd64)\n"
                     "set(CPACK_PACKAGE_DESCRIPTION_SUMMARY stand-in)\n"
                     "set(CPACK_PACKAGE_DESCRIPTION \"A stand-in.\")\n"
                     "set(CPACK_DEBIAN_PACKAGE_MAINTAINER \"Tests <tests@example.com>\")\n"
                     "set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)\n"
                     "set(CPACK_INSTALLED_DIRECTORIES \"" +
                         (build / "tree").string() + ";/usr\")\n");
}

// Proves one command makes both forms of a build's release: the tarball, signed and published,
// which the updater installs, and the Debian package beside it.
TEST_F(ReleaseTool, ReleasesABuildAsTarballAndDebianPackage) {
  const fs::path key = root / "k.pem", pub = root / "p.pem", out = root / "dist";
  ASSERT_EQ(tool("keygen --private " + q(key) + " --public " + q(pub)), 0);
  writeBuildFolder(
      root / "build",
      "# comment\nappVersion:STRING=1.1.0\nupdaterPublicKey:FILEPATH=" + pub.string() + "\n");
  ASSERT_EQ(tool("release --build " + q(root / "build") + " --key " + q(key) + " --manifest " +
                 q(out / "stable.json") + " --out " + q(out) + " --notes Faster."),
            0);
  EXPECT_EQ(testing::listTree(out),
            (std::vector<std::string>{"Tavrel-1.1.0-linux-amd64.tar.gz", "stable.json",
                                      "tavrel_1.1.0_amd64.deb"}));
  server.serveFile("/Tavrel/desktop/Tavrel-1.1.0-linux-amd64.tar.gz",
                   out / "Tavrel-1.1.0-linux-amd64.tar.gz");
  server.serve("/Tavrel/desktop/stable.json", 200, testing::readFile(out / "stable.json"));
  EXPECT_EQ(installFrom(pub, "bin/tavrel"), "#!/bin/sh\necho 1.1.0\n");
}

// Proves the release command refuses a build whose app could never take the release: no cache,
// no key, an unordered version, or a key that is not the build's.
TEST_F(ReleaseTool, RefusesBuildsWhoseAppWouldRefuseTheRelease) {
  const fs::path key = root / "k.pem", pub = root / "p.pem", other = root / "other.pem";
  ASSERT_EQ(tool("keygen --private " + q(key) + " --public " + q(pub)), 0);
  ASSERT_EQ(tool("keygen --private " + q(root / "o.pem") + " --public " + q(other)), 0);
  const std::pair<const char*, std::string> cases[] = {
      {"no cache", ""},
      {"no key", "appVersion:STRING=1.1.0\nupdaterPublicKey:FILEPATH=\n"},
      {"a version with v", "appVersion:STRING=v1.1.0\nupdaterPublicKey:FILEPATH=" + pub.string()},
      {"a missing key file",
       "appVersion:STRING=1.1.0\nupdaterPublicKey:FILEPATH=" + (root / "none.pem").string()},
      {"another key", "appVersion:STRING=1.1.0\nupdaterPublicKey:FILEPATH=" + other.string()},
  };
  for (const auto& [what, cache] : cases) {
    const fs::path build = root / "build", out = root / "dist";
    fs::remove_all(build);
    fs::remove_all(out);
    writeBuildFolder(build, cache);
    if (cache.empty()) fs::remove(build / "CMakeCache.txt");
    EXPECT_NE(tool("release --build " + q(build) + " --key " + q(key) + " --manifest " +
                   q(out / "stable.json") + " --out " + q(out) + " 2>/dev/null"),
              0)
        << what;
    EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out)) << what << ": nothing is released";
  }
}

}  // namespace
}  // namespace tavrel::updater
