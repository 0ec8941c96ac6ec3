// Fuzzes the path of a manifest from its text to the release record, as a check takes it: the
// parse, the version rule, the artefact choice, the URL resolution and the record with its JSON
// form. Every step runs whatever the earlier ones decided, so that each sees every input.
//
// Input: the manifest's body.
//
// Checks: the manifest written back as JSON reads the same; the chosen artefact is the first one
// that fits the client (by a table of its own); a resolved URL is http or https; the record
// keeps the manifest's fields, a readable time or the zero time, canonical Base64 and the URL
// in its metadata; its JSON form has the documented key order and survives a round trip.

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "updater/base64.h"
#include "updater/manifest.h"
#include "updater/signing.h"
#include "updater/version.h"

namespace {

namespace up = tavrel::updater;
using tavrel::fuzz::check;

const std::string manifestURL = up::manifestRequestURL(
    "https://updates.tavrel.test/desktop/{{channel}}/manifest.json", {"", "", "", "stable"});

struct Client {
  const char* platform;
  const char* arch;
  std::set<std::string> platformNames;
  std::set<std::string> archNames;
};

const std::vector<Client>& clients() {
  static const std::vector<Client> all{
      {"darwin", "amd64", {"darwin", "macos", "mac", "osx"}, {"amd64", "x86_64", "x64"}},
      {"linux", "amd64", {"linux"}, {"amd64", "x86_64", "x64"}},
  };
  return all;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool fits(const up::ManifestArtifact& a, const Client& client) {
  const std::string platform = lower(a.platform), arch = lower(a.arch);
  return (platform.empty() || client.platformNames.count(platform)) &&
         (arch.empty() || client.archNames.count(arch));
}

bool sameArtifact(const up::ManifestArtifact& a, const up::ManifestArtifact& b) {
  const auto fa = up::artifactTextFields(a);
  const auto fb = up::artifactTextFields(b);
  for (std::size_t i = 0; i < fa.size(); ++i) {
    if (*fa[i].second != *fb[i].second) return false;
  }
  return a.size == b.size;
}

// The manifest written back in its own format must read the same.
void checkManifestRoundTrip(const up::Manifest& m) {
  nlohmann::ordered_json json;
  json["schemaVersion"] = m.schemaVersion;
  json["version"] = m.version;
  json["channel"] = m.channel;
  json["name"] = m.name;
  json["notes"] = m.notes;
  json["publishedAt"] = m.publishedAt;
  json["artifacts"] = nlohmann::ordered_json::array();
  for (const auto& a : m.artifacts) json["artifacts"].push_back(up::artifactJson(a));
  json["metadata"] = nlohmann::ordered_json::parse(m.metadata.dump());
  up::Manifest again;
  try {
    again = up::parseManifest(json.dump());
  } catch (const std::runtime_error& e) {
    check(false, std::string("a manifest written back reads: ") + e.what());
  }
  check(again.schemaVersion == m.schemaVersion && again.version == m.version &&
            again.channel == m.channel && again.name == m.name && again.notes == m.notes &&
            again.publishedAt == m.publishedAt && again.metadata == m.metadata,
        "a manifest written back reads the same");
  check(again.artifacts.size() == m.artifacts.size() &&
            std::equal(again.artifacts.begin(), again.artifacts.end(), m.artifacts.begin(),
                       sameArtifact),
        "artefact entries written back read the same");
}

void checkChoice(const std::vector<up::ManifestArtifact>& artifacts, const Client& client,
                 const std::optional<up::ManifestArtifact>& chosen) {
  const auto first = std::find_if(artifacts.begin(), artifacts.end(),
                                  [&](const auto& a) { return fits(a, client); });
  check(chosen.has_value() == (first != artifacts.end()), "an artefact is chosen iff one fits");
  if (chosen) check(sameArtifact(*chosen, *first), "the first fitting artefact is chosen");
}

bool isCanonicalBase64(const std::string& text) {
  const auto bytes = up::decodeBase64(text);
  return bytes && up::encodeBase64(*bytes) == text;
}

void checkRecordJson(const up::ReleaseRecord& record) {
  // The updater's events carry this text; every record it finds must have one.
  nlohmann::ordered_json json;
  std::string text;
  try {
    json = record.toJson();
    text = json.dump();
  } catch (const nlohmann::json::exception& e) {
    check(false, std::string("the release record serialises as JSON: ") + e.what());
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  std::vector<std::string> expected{"version"};
  for (const auto& [key, value] :
       {std::pair{"channel", &record.channel}, {"name", &record.name}, {"notes", &record.notes}}) {
    if (!value->empty()) expected.push_back(key);
  }
  expected.insert(expected.end(), {"publishedAt", "artifact"});
  if (record.verification) expected.push_back("verification");
  expected.insert(expected.end(), {"metadata", "provider"});
  check(keys == expected, "the record's keys come in the documented order");
  const up::ReleaseRecord back = up::ReleaseRecord::fromJson(nlohmann::json::parse(text));
  check(back.toJson().dump() == text, "the record survives a JSON round trip");
  check(back.artifactURL() == record.artifactURL(), "the artefact URL survives a round trip");
}

void checkRecord(const up::Manifest& m, const up::ManifestArtifact& entry,
                 const std::string& resolved, const Client& client) {
  up::ReleaseRecord record;
  try {
    record = up::makeReleaseRecord(m, entry, resolved, client.platform, client.arch, "endpoint");
  } catch (const std::runtime_error&) {
    return;  // bad digest or signature fields are refused, which is allowed
  }
  check(record.version == m.version && record.channel == m.channel && record.name == m.name &&
            record.notes == m.notes,
        "the record keeps the manifest's fields");
  check(record.publishedAt == m.publishedAt || record.publishedAt == "0001-01-01T00:00:00Z",
        "the time is the manifest's or the zero time");
  check(record.artifact.platform == client.platform && record.artifact.arch == client.arch &&
            record.artifact.size == entry.size,
        "the artefact carries the client's platform and the size");
  check(record.artifactURL() == resolved, "the metadata holds the resolved URL");
  check(record.verification.has_value() == (!entry.digest.empty() || !entry.signature.empty()),
        "a verification part iff a digest or a signature");
  if (record.verification) {
    const auto& v = *record.verification;
    check(v.digest.empty() || isCanonicalBase64(v.digest), "the digest is canonical Base64");
    check(v.signature.empty() || isCanonicalBase64(v.signature),
          "the signature is canonical Base64");
    check(v.signature.empty() || !v.signatureAlgo.empty(), "a signature names its algorithm");
    check(v.digestAlgo == lower(v.digestAlgo) && v.signatureAlgo == lower(v.signatureAlgo),
          "algorithm names are lower case");
  }
  checkRecordJson(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  up::Manifest manifest;
  try {
    manifest = up::parseManifest(tavrel::fuzz::asText(data, size));
  } catch (const std::runtime_error&) {
    return 0;  // not a manifest
  }
  checkManifestRoundTrip(manifest);
  const bool newer = up::isNewerVersion(manifest.version, "1.0.9");
  check(!newer || !manifest.version.starts_with('v'), "a version with a prefix is never newer");
  check(up::isNewerVersion(manifest.version, ""), "every version is newer than none");

  for (const Client& client : clients()) {
    const auto chosen = up::selectArtifact(manifest.artifacts, client.platform, client.arch);
    checkChoice(manifest.artifacts, client, chosen);
    if (!chosen || chosen->url.empty()) continue;
    std::string resolved;
    try {
      resolved = up::resolveArtifactURL(manifestURL, chosen->url);
    } catch (const std::runtime_error&) {
      continue;  // a bad URL or scheme is refused, which is allowed
    }
    check(resolved.starts_with("http://") || resolved.starts_with("https://"),
          "a resolved artefact URL is http or https");
    checkRecord(manifest, *chosen, resolved, client);
  }
  return 0;
}
