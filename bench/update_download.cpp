// Update download and verification throughput: a 256 MiB signed artefact fetched from a
// loopback HTTPS server, streamed to disk while hashed, then verified, beside `sha256sum` and
// `sha512sum` of the same file in the same run. Target: at least 0.9 x sha256sum.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "updater/signing.h"
#include "updater/testing/archives.h"
#include "updater/testing/https_server.h"
#include "updater/testing/temp_folder.h"
#include "updater/updater.h"

namespace {

namespace up = tavrel::updater;
using Clock = std::chrono::steady_clock;

constexpr std::size_t artefactBytes = 256u * 1024 * 1024;
constexpr int rounds = 3;

double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double mibPerSecond(double secs) {
  return static_cast<double>(artefactBytes) / (1024 * 1024) / secs;
}

double timeCommand(const std::string& command) {
  const auto start = Clock::now();
  if (std::system((command + " >/dev/null").c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return seconds(start);
}

double timeUpdate(up::testing::HttpsServer& server, const up::testing::TempFolder& root,
                  const up::KeyPair& keys, const std::string& digest) {
  const auto entry = up::signedArtifact((root / "Tavrel.bin").string(), "Tavrel.bin",
                                        keys.privatePem, digest, "ed25519");
  server.serve("/stable.json", 200,
               R"({"version":"2.0.0","artifacts":[)" + up::artifactJson(entry).dump() + "]}");
  up::UpdaterConfig config;
  config.currentVersion = "1.0.9";
  config.source = up::makeManifestSource(server.url("/stable.json"), "stable");
  config.publicKey = keys.publicPem;
  config.http.caFileForTesting = server.caFile();
  config.http.requestLimit = std::chrono::minutes(5);
  config.installation = root / "app/Tavrel";
  up::Updater updater(config);
  const auto deadline = Clock::now() + std::chrono::minutes(10);
  updater.check(deadline);
  const auto start = Clock::now();
  updater.downloadAndInstall(deadline);
  return seconds(start);
}

}  // namespace

int main() {
  up::testing::TempFolder root;
  {
    std::vector<char> block(1 << 20);
    std::mt19937_64 random(42);
    std::ofstream out(root / "Tavrel.bin", std::ios::binary);
    for (std::size_t written = 0; written < artefactBytes; written += block.size()) {
      for (auto& b : block) b = static_cast<char>(random());
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  up::testing::writeAppFolder(root / "app/Tavrel", "1.0.9");
  up::testing::HttpsServer server;
  server.serveFile("/Tavrel.bin", root / "Tavrel.bin");
  const up::KeyPair keys = up::makeKeyPair("ed25519");

  const std::string file = "'" + (root / "Tavrel.bin").string() + "'";
  timeCommand("cat " + file);  // warm the page cache for every contender alike
  // Rounds alternate the contenders; each keeps its best round, so that a burst of load on a
  // shared machine does not decide the comparison.
  double sha256sum = 1e9, sha512sum = 1e9, update256 = 1e9, update512 = 1e9;
  for (int round = 0; round < rounds; ++round) {
    sha256sum = std::min(sha256sum, timeCommand("sha256sum " + file));
    update256 = std::min(update256, timeUpdate(server, root, keys, "sha256"));
    sha512sum = std::min(sha512sum, timeCommand("sha512sum " + file));
    update512 = std::min(update512, timeUpdate(server, root, keys, "sha512"));
  }

  std::printf("update download+verify, 256 MiB over loopback HTTPS, best of %d rounds\n", rounds);
  std::printf("  sha256sum (baseline)        %8.1f MiB/s\n", mibPerSecond(sha256sum));
  std::printf("  sha512sum                   %8.1f MiB/s\n", mibPerSecond(sha512sum));
  std::printf("  updater, SHA-256 + Ed25519  %8.1f MiB/s  = %.2f x sha256sum (target >= 0.90)\n",
              mibPerSecond(update256), sha256sum / update256);
  std::printf("  updater, SHA-512 + Ed25519  %8.1f MiB/s  = %.2f x sha512sum\n",
              mibPerSecond(update512), sha512sum / update512);
  return 0;
}
