// tavrel-release: makes the release signing key pair, packages the app into an installation
// folder, signs artefacts and writes the manifest that the app's updater reads.
//
//   tavrel-release keygen --private FILE --public FILE [--type ed25519|ecdsa-p256]
//   tavrel-release package --program FILE --folder DIR
//   tavrel-release sign --key FILE --file ARTEFACT [--url URL] [--digest sha256|sha512]
//                       [--algo ed25519|ed25519ph|ecdsa-p256]
//   tavrel-release publish --manifest FILE --key FILE --file ARTEFACT --url URL
//                          --version VERSION [--platform linux] [--arch amd64]
//                          [--channel stable] [--notes TEXT] [--name TEXT] [--mandatory]
//                          [--digest sha256|sha512] [--algo ed25519|ed25519ph|ecdsa-p256]
//   tavrel-release release --build DIR --key FILE --manifest FILE --out DIR [--url-base URL]
//                          [--channel stable] [--notes TEXT] [--name TEXT] [--mandatory]
//                          [--digest sha256|sha512] [--algo ed25519|ed25519ph|ecdsa-p256]

#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/release/build_release.h"
#include "tools/release/installation.h"
#include "tools/release/manifest_writer.h"
#include "tools/release/whole_file.h"
#include "updater/signing.h"
#include "updater/verify.h"
#include "updater/version.h"

namespace {

using Options = std::map<std::string, std::string>;

// Options that take no value. parse stores "true" for them, and run looks only at whether the key
// is there.
const std::set<std::string> switches{"mandatory"};

// Reads from index 2, since 0 is the program and 1 the command. A repeated option keeps its last
// value: "--arch amd64 --arch arm64" gives arm64.
Options parse(int argc, char** argv) {
  Options options;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (!arg.starts_with("--")) throw std::runtime_error("unexpected argument \"" + arg + "\"");
    arg = arg.substr(2);
    if (switches.count(arg)) {
      options[arg] = "true";
    } else if (i + 1 < argc) {
      // The value is taken as it stands, even if it begins with dashes; the increment keeps it
      // from being read as the next option.
      options[arg] = argv[++i];
    } else {
      throw std::runtime_error("--" + arg + " needs a value");
    }
  }
  return options;
}

// An empty value counts as missing, so --url "" is refused just like no --url at all.
std::string need(const Options& options, const std::string& name) {
  const auto found = options.find(name);
  if (found == options.end() || found->second.empty()) {
    throw std::runtime_error("--" + name + " is required");
  }
  return found->second;
}

// Unlike need, this falls back only when the option is absent; one given as "" stays empty.
std::string optional(const Options& options, const std::string& name, const std::string& fallback) {
  const auto found = options.find(name);
  return found == options.end() ? fallback : found->second;
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!(out << bytes)) throw std::runtime_error("cannot write " + path);
}

// The literal Z states UTC, so the time must come from gmtime_r and not from local time. The text
// takes 20 characters and a terminator, which fit the 32.
std::string nowRFC3339() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

tavrel::updater::ManifestArtifact signedEntry(const Options& o, const std::string& url) {
  auto entry = tavrel::updater::signedArtifact(
      need(o, "file"), url, tavrel::release::readAll(need(o, "key")),
      optional(o, "digest", "sha256"), optional(o, "algo", "ed25519"));
  entry.platform = optional(o, "platform", "linux");
  entry.arch = optional(o, "arch", "amd64");
  return entry;
}

// Signs `file` and enters it, served from `url`, into the manifest as `version`. With a
// `trustedKey`, first checks that an app trusting that key accepts the signature.
void publish(const Options& o, const std::string& file, const std::string& url,
             const std::string& version, const std::string& trustedKey = "") {
  const std::string path = need(o, "manifest");
  if (!tavrel::updater::isValidVersion(version)) {
    throw std::runtime_error("--version \"" + version +
                             "\" is not a version the updater can order (such as 1.2.0 or "
                             "1.2.0-beta.1, without \"v\")");
  }
  tavrel::release::checkReleaseArchive(file);
  Options signing = o;
  signing["file"] = file;
  const auto entry = signedEntry(signing, url);
  if (!trustedKey.empty()) {
    try {
      tavrel::updater::verifyArtifact(
          {entry.digestAlgo, entry.digest, entry.signatureAlgo, entry.signature},
          tavrel::updater::digestFile(file, entry.digestAlgo, entry.signatureAlgo), trustedKey);
    } catch (const std::exception&) {
      throw std::runtime_error(
          "--key is not the private half of the build's updaterPublicKey: "
          "its app would refuse this release");
    }
  }
  nlohmann::ordered_json manifest;
  if (std::ifstream(path)) manifest = nlohmann::ordered_json::parse(tavrel::release::readAll(path));
  tavrel::release::ReleaseInfo info{version,
                                    optional(o, "channel", "stable"),
                                    optional(o, "name", ""),
                                    optional(o, "notes", ""),
                                    nowRFC3339(),
                                    o.count("mandatory") > 0};
  manifest = tavrel::release::updateManifest(manifest, info, entry);
  writeAll(path, manifest.dump(2) + "\n");
  std::cout << "wrote " << path << " for version " << info.version << "\n";
}

// The whole release of one build into --out: the installation's tarball, signed with the key
// the build trusts and entered into the manifest, and the Debian packages.
void release(const Options& o) {
  namespace fs = std::filesystem;
  const auto build = tavrel::release::readBuildFolder(need(o, "build"));
  const fs::path out = need(o, "out");
  fs::create_directories(out);
  const fs::path staging = out / ".Tavrel-release";
  fs::remove_all(staging);
  tavrel::release::packageInstallation(build.folder / "bin/tavrel", staging / "Tavrel");
  const std::string name = tavrel::release::tarballName(build.version);
  const fs::path tarball = out / name;
  tavrel::release::packTarball(staging / "Tavrel", tarball);
  fs::remove_all(staging);
  try {
    publish(o, tarball.string(), optional(o, "url-base", "") + name, build.version,
            build.publicKeyPem);
  } catch (...) {
    fs::remove(tarball);  // a tarball without its entry is no release
    throw;
  }
  tavrel::release::makeDebianPackages(build, out);
  std::cout << "wrote " << tarball.string() << " and the Debian packages of " << build.version
            << " in " << out.string() << "\n";
}

int run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const Options o = parse(argc, argv);
  if (command == "keygen") {
    const auto keys = tavrel::updater::makeKeyPair(optional(o, "type", "ed25519"));
    writeAll(need(o, "private"), keys.privatePem);
    writeAll(need(o, "public"), keys.publicPem);
    std::cout << "wrote " << need(o, "private") << " (keep it secret) and " << need(o, "public")
              << "\n";
    return 0;
  }
  if (command == "package") {
    tavrel::release::packageInstallation(need(o, "program"), need(o, "folder"));
    std::cout << "wrote the installation " << need(o, "folder") << "\n";
    return 0;
  }
  if (command == "sign") {
    std::cout << tavrel::updater::artifactJson(signedEntry(o, optional(o, "url", ""))).dump(2)
              << "\n";
    return 0;
  }
  if (command == "publish") {
    publish(o, need(o, "file"), need(o, "url"), need(o, "version"));
    return 0;
  }
  if (command == "release") {
    release(o);
    return 0;
  }
  std::cerr << "usage: tavrel-release keygen|package|sign|publish|release [options] (see "
               "tools/release/main.cpp)\n";
  return 2;
}

}  // namespace

// The one place where exceptions become a message and a status: sign without --key prints
// "tavrel-release: --key is required" and returns 1.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "tavrel-release: " << e.what() << "\n";
    return 1;
  }
}
