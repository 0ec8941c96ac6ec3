// Update download and verification throughput over a 256 MiB signed artefact, beside
// `sha256sum` and `sha512sum` of the same file in the same run, for each digest and signature
// form: the digest and signature check of the file alone (the updater's digest code reading it
// in the download's 64 KiB pieces), and the whole update (fetched from a loopback HTTPS server,
// written and flushed to disk while hashed in the same pass, then checked). Target: at least
// 0.9 x the matching `sha*sum`.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "updater/signing.h"
#include "updater/testing/archives.h"
#include "updater/testing/https_server.h"
#include "updater/testing/temp_folder.h"
#include "updater/updater.h"
#include "updater/verify.h"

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

// A digest and signature form beside the command-line tool that computes the same digest.
struct Form {
  const char* name;
  std::string digestAlgo, signatureAlgo, tool;
  up::ManifestArtifact entry;
  double verify = 1e9, update = 1e9;  // best seconds
};

double timeVerify(const std::string& file, const up::KeyPair& keys, const Form& form) {
  const auto start = Clock::now();
  const up::ComputedDigest digest = up::digestFile(file, form.digestAlgo, form.signatureAlgo);
  up::verifyArtifact(
      {form.entry.digestAlgo, form.entry.digest, form.entry.signatureAlgo, form.entry.signature},
      digest, keys.publicPem);
  return seconds(start);
}

double timeUpdate(up::testing::HttpsServer& server, const up::testing::TempFolder& root,
                  const up::KeyPair& keys, const Form& form) {
  server.serve("/stable.json", 200,
               R"({"version":"2.0.0","artifacts":[)" + up::artifactJson(form.entry).dump() + "]}");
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

void printRatio(const Form& form, double secs, const std::map<std::string, double>& tools) {
  std::printf("    %-22s %8.1f MiB/s  = %.2f x %s (target >= 0.90)\n", form.name,
              mibPerSecond(secs), tools.at(form.tool) / secs, form.tool.c_str());
}

}  // namespace

int main() {
  up::testing::TempFolder root;
  const std::string path = (root / "Tavrel.bin").string();
  {
    std::vector<char> block(1 << 20);
    std::mt19937_64 random(42);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < artefactBytes; written += block.size()) {
      for (auto& b : block) b = static_cast<char>(random());
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  up::testing::writeAppFolder(root / "app/Tavrel", "1.0.9");
  up::testing::HttpsServer server;
  server.serveFile("/Tavrel.bin", path);
  const up::KeyPair keys = up::makeKeyPair("ed25519");
  std::vector<Form> forms{{"SHA-256 + Ed25519", "sha256", "ed25519", "sha256sum", {}},
                          {"SHA-512 + Ed25519", "sha512", "ed25519", "sha512sum", {}},
                          {"SHA-512 + Ed25519ph", "sha512", "ed25519ph", "sha512sum", {}}};
  for (auto& form : forms) {
    form.entry = up::signedArtifact(path, "Tavrel.bin", keys.privatePem, form.digestAlgo,
                                    form.signatureAlgo);
  }

  const std::string quoted = "'" + path + "'";
  timeCommand("cat " + quoted);  // warm the page cache for every contender alike
  // Rounds alternate the contenders; each keeps its best round, so that a burst of load on a
  // shared machine does not decide the comparison.
  std::map<std::string, double> tools{{"sha256sum", 1e9}, {"sha512sum", 1e9}};
  for (int round = 0; round < rounds; ++round) {
    for (auto& [tool, best] : tools) best = std::min(best, timeCommand(tool + " " + quoted));
    for (auto& form : forms) {
      form.verify = std::min(form.verify, timeVerify(path, keys, form));
      form.update = std::min(form.update, timeUpdate(server, root, keys, form));
    }
  }

  std::printf("update verification, 256 MiB, best of %d rounds\n", rounds);
  for (const auto& [tool, best] : tools) {
    std::printf("  %-24s %8.1f MiB/s (baseline)\n", tool.c_str(), mibPerSecond(best));
  }
  std::printf("  digest and signature check of the file\n");
  for (const auto& form : forms) printRatio(form, form.verify, tools);
  std::printf("  whole update: loopback HTTPS download, write and flush to disk, digest, check\n");
  for (const auto& form : forms) printRatio(form, form.update, tools);
  return 0;
}
