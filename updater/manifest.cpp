/*
 * Takes an update check from the request address to the release record. manifestRequestURL builds
 * the address, parseManifest reads the reply, selectArtifact picks an entry, resolveArtifactURL
 * makes its link absolute, and makeReleaseRecord joins the results. The steps share no mutable
 * state: each works on its arguments alone. A malformed manifest or link ends in
 * std::runtime_error, while an unreadable publication time is replaced. The finished record goes
 * to JSON and back through toJson and fromJson.
 */
#include "updater/manifest.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "base/text.h"
#include "updater/base64.h"

namespace tavrel::updater {
namespace {

using ordered = nlohmann::ordered_json;

using text::asciiLower;

bool sameKey(std::string_view a, std::string_view b) {
  return text::equalsIgnoringCase(a, b);
}

// Reads a typed field: null leaves the default, any other mismatching type is an error.
template <typename T>
void readField(const ordered& value, std::string_view key, T& out) {
  if (value.is_null()) return;
  // An integer here is signed or unsigned; 1.0 is parsed as floating point and refused even though
  // its value is whole.
  const bool fits = std::is_same_v<T, std::string> ? value.is_string() : value.is_number_integer();
  if (!fits) throw std::runtime_error("field \"" + std::string(key) + "\" has the wrong type");
  // Above the signed range the reader keeps the number unsigned; converted, it would wrap.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    throw std::runtime_error("field \"" + std::string(key) + "\" is out of range");
  }
  out = value.get<T>();
}

ManifestArtifact readArtifact(const ordered& entry) {
  if (!entry.is_object()) throw std::runtime_error("an artifact entry is not an object");
  ManifestArtifact a;
  for (const auto& [key, value] : entry.items()) {
    if (sameKey(key, "size")) {
      readField(value, "size", a.size);
      // Zero stays valid because it stands for an unknown size; the upper bound was already
      // checked by readField.
      if (a.size < 0) throw std::runtime_error("field \"size\" is negative");
    }
    // Keys that differ only in case, such as "url" and "URL", are separate members of the JSON
    // object. Both reach the same field, so the later one wins unless it is null.
    for (const auto& [name, field] : artifactTextFields(a)) {
      if (sameKey(key, name)) readField(value, name, *field);
    }
  }
  return a;
}

// Escapes like a URL path segment: unreserved characters and "$&+:=@" stay as they are.
std::string escapePathSegment(std::string_view value) {
  return text::percentEscape(value, "-._~$&+:=@");
}

// Decodes a query key or value; one with a malformed escape stays as written.
std::string unescapeQuery(const std::string& value) {
  return text::percentUnescape(value, true).value_or(value);
}

using CurlURL = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Copies one URL part out of libcurl's own allocation, which curl_free must release. An absent
// part and a failed call both give an empty string.
std::string part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK) return {};
  std::string out(value);
  curl_free(value);
  return out;
}

// True when `bytes` are UTF-8 text, as the JSON writer requires.
bool isText(const std::string& bytes) {
  try {
    // With its default error handling, dump throws type_error on invalid UTF-8, so the write
    // itself serves as the check.
    nlohmann::json(bytes).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// The number in the `width` digits at `at`; none when one of them is not a digit.
std::optional<int> digitsAt(std::string_view text, size_t at, size_t width) {
  // Without this check substr would quietly shorten the field, and "7" could pass as a two-digit
  // number.
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (const char c : text.substr(at, width)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// `month` must be 1 to 12, as it indexes the table. Century years are leap only when divisible by
// 400: February has 29 days in 2000 but 28 in 1900.
int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// True when `text` is an RFC 3339 time of a day that exists. Read field by field: a pattern
// matcher recurses once per fraction digit, and a long fraction would overflow the stack.
bool isRFC3339(std::string_view text) {
  constexpr std::string_view separators = "--T::";  // after year, month, day, hour, minute
  constexpr size_t fieldAt[] = {0, 5, 8, 11, 14, 17};
  constexpr size_t widthOf[] = {4, 2, 2, 2, 2, 2};
  // 19 characters reach exactly to the seconds, as in "2024-02-29T10:20:30", so the separator
  // lookups below stay inside the text.
  if (text.size() < 19) return false;
  int field[6];
  for (size_t i = 0; i < 6; ++i) {
    const auto value = digitsAt(text, fieldAt[i], widthOf[i]);
    if (!value) return false;
    field[i] = *value;
    // Upper-casing lets a lower-case "t" stand between date and time; the other separators are
    // unaffected by it.
    if (i < 5 &&
        std::toupper(static_cast<unsigned char>(text[fieldAt[i] + widthOf[i]])) != separators[i]) {
      return false;
    }
  }
  const auto [year, month, day, hour, minute, second] = field;
  // The month range is tested before daysInMonth is called, and the order protects its table
  // lookup. A leap second, written as 60, is refused.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return false;
  }
  size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    // When digits run to the end the search gives npos, which min turns into the text's length.
    // The zone is then empty and fails below, since a time needs one.
    const size_t end = std::min(text.find_first_not_of("0123456789", at + 1), text.size());
    if (end == at + 1) return false;  // a point needs digits
    at = end;
  }
  const std::string_view zone = text.substr(at);
  if (zone == "Z" || zone == "z") return true;
  // A numeric zone has exactly the form "+02:00": sign at 0, hours at 1, colon at 3, minutes at 4.
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return false;
  const auto zoneHours = digitsAt(zone, 1, 2), zoneMinutes = digitsAt(zone, 4, 2);
  return zoneHours && zoneMinutes && *zoneHours <= 23 && *zoneMinutes <= 59;
}

// A missing or malformed time becomes the zero time, so it does not cost the user the release.
std::string readTime(const std::string& text) {
  return isRFC3339(text) ? text : "0001-01-01T00:00:00Z";
}

// An empty `wanted` fits every client. Aliases are looked up by the client's name only: client
// "darwin" accepts "macos", but a client calling itself "macos" has no row and accepts just that
// name. The alias lists must be lower case, because `wanted` is lowered before the search.
bool matches(std::string_view wanted, std::string_view client,
             const std::map<std::string, std::vector<std::string>>& aliases) {
  const std::string value = asciiLower(wanted);
  if (value.empty() || value == asciiLower(client)) return true;
  const auto found = aliases.find(asciiLower(client));
  return found != aliases.end() &&
         std::find(found->second.begin(), found->second.end(), value) != found->second.end();
}

}  // namespace

Manifest parseManifest(std::string_view body) {
  ordered document;
  try {
    document = ordered::parse(body);
  } catch (const ordered::exception& e) {
    // The JSON library's exceptions do not derive from std::runtime_error, so they are converted
    // to keep the promised type.
    throw std::runtime_error(e.what());
  }
  if (!document.is_object()) throw std::runtime_error("the manifest is not a JSON object");
  Manifest m;
  try {
    for (const auto& [key, value] : document.items()) {
      if (sameKey(key, "schemaVersion")) readField(value, "schemaVersion", m.schemaVersion);
      if (sameKey(key, "version")) readField(value, "version", m.version);
      if (sameKey(key, "channel")) readField(value, "channel", m.channel);
      if (sameKey(key, "name")) readField(value, "name", m.name);
      if (sameKey(key, "notes")) readField(value, "notes", m.notes);
      if (sameKey(key, "publishedAt")) readField(value, "publishedAt", m.publishedAt);
      if (sameKey(key, "metadata") && !value.is_null()) {
        if (!value.is_object()) throw std::runtime_error("field \"metadata\" is not an object");
        // Passing through text converts the ordered JSON type to the plain one, which sorts its
        // keys.
        m.metadata = nlohmann::json::parse(value.dump());
      }
      if (sameKey(key, "artifacts") && !value.is_null()) {
        if (!value.is_array()) throw std::runtime_error("field \"artifacts\" is not an array");
        // A second key such as "Artifacts" replaces the earlier list instead of adding to it.
        m.artifacts.clear();
        for (const auto& entry : value) m.artifacts.push_back(readArtifact(entry));
      }
    }
  } catch (const ordered::exception& e) {
    throw std::runtime_error(e.what());
  }
  return m;
}

std::string manifestRequestURL(const std::string& manifestURL, const ManifestQuery& query) {
  const std::array<std::pair<const char*, const std::string*>, 4> values{{
      {"platform", &query.platform},
      {"arch", &query.arch},
      {"version", &query.version},
      {"channel", &query.channel},
  }};
  std::string url = manifestURL;
  std::map<std::string, std::string> added;
  for (const auto& [name, value] : values) {
    const std::string placeholder = std::string("{{") + name + "}}";
    if (url.find(placeholder) == std::string::npos) {
      // An empty channel is left out of the query, while the other three values are sent even when
      // empty.
      if (std::string_view(name) != "channel" || !value->empty()) added[name] = *value;
      continue;
    }
    for (size_t at = 0; (at = url.find(placeholder, at)) != std::string::npos;) {
      const std::string escaped = escapePathSegment(*value);
      url.replace(at, placeholder.size(), escaped);
      // The search resumes after the inserted text, so a filled-in value is not scanned again.
      // "/{{platform}}/{{arch}}" becomes "/linux/amd64" over two rounds of the outer loop.
      at += escaped.size();
    }
  }
  // With nothing to add, the existing query keeps its order and spelling.
  if (added.empty()) return url;

  // The fragment is cut off before the query is sought, because a "?" after "#" belongs to the
  // fragment.
  const size_t hash = url.find('#');
  const std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
  url = url.substr(0, hash);
  const size_t question = url.find('?');
  const std::string raw = question == std::string::npos ? "" : url.substr(question + 1);
  url = url.substr(0, question);

  // A multimap sorts by key yet keeps repeated keys in their given order: "b=2&a=1&b=3" becomes
  // "a=1&b=2&b=3".
  std::multimap<std::string, std::string> params;
  for (size_t start = 0; start < raw.size();) {
    size_t end = raw.find('&', start);
    if (end == std::string::npos) end = raw.size();
    const std::string pair = raw.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    // Only the first "=" splits the pair, so "k=a=b" has the value "a=b". A bare "k" gets an empty
    // value and is written back as "k=".
    const size_t eq = pair.find('=');
    const std::string key = unescapeQuery(pair.substr(0, eq));
    if (added.count(key)) continue;  // replaced below
    params.emplace(key, eq == std::string::npos ? "" : unescapeQuery(pair.substr(eq + 1)));
  }
  // For the query "z=9&arch=old" with platform "linux", arch "amd64", version "2" and no channel,
  // the result is "arch=amd64&platform=linux&version=2&z=9".
  params.insert(added.begin(), added.end());
  std::string encoded;
  for (const auto& [key, value] : params) {
    if (!encoded.empty()) encoded += '&';
    encoded += text::escapeQueryComponent(key);
    encoded += '=';
    encoded += text::escapeQueryComponent(value);
  }
  return url + "?" + encoded + fragment;
}

std::optional<ManifestArtifact> selectArtifact(const std::vector<ManifestArtifact>& artifacts,
                                               std::string_view platform, std::string_view arch) {
  static const std::map<std::string, std::vector<std::string>> platforms{
      {"darwin", {"darwin", "macos", "mac", "osx"}},
      {"linux", {"linux"}},
  };
  static const std::map<std::string, std::vector<std::string>> arches{
      {"amd64", {"amd64", "x86_64", "x64"}},
      {"arm64", {"arm64", "aarch64"}},
  };
  // Manifest order decides: an entry with empty platform and arch placed first wins over a more
  // exact one after it.
  for (const auto& entry : artifacts) {
    if (matches(entry.platform, platform, platforms) && matches(entry.arch, arch, arches)) {
      return entry;
    }
  }
  return std::nullopt;
}

std::string resolveArtifactURL(const std::string& base, const std::string& reference) {
  CurlURL url(curl_url(), curl_url_cleanup);
  if (curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) {
    throw std::runtime_error("invalid manifest URL \"" + base + "\"");
  }
  // Setting a URL on a handle that already holds one resolves it against the first. Base path
  // "/v1/latest.json" with "app.zip" gives "/v1/app.zip"; an absolute reference replaces the base.
  if (const CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0);
      code != CURLUE_OK) {
    throw std::runtime_error("parse \"" + reference + "\": " + curl_url_strerror(code));
  }
  const std::string scheme = part(url.get(), CURLUPART_SCHEME);
  // Checked after resolving, since a relative reference takes its scheme from the base and an
  // absolute one brings its own.
  if (scheme != "http" && scheme != "https") {
    throw std::runtime_error("unsupported scheme \"" + scheme + "\"");
  }
  // The parser decodes escapes in the host name; the address travels in the release record,
  // which is JSON and holds text only.
  const std::string resolved = part(url.get(), CURLUPART_URL);
  if (!isText(resolved)) throw std::runtime_error("parse \"" + reference + "\": not text");
  return resolved;
}

std::string lastPathSegment(const std::string& url) {
  CurlURL parsed(curl_url(), curl_url_cleanup);
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  const auto last = [](const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  };
  // Decoding comes before the split, so an escaped slash also separates: "a%2Fb.zip" yields
  // "b.zip". A path ending in "/" yields an empty name.
  const std::string decoded = last(part(parsed.get(), CURLUPART_PATH, CURLU_URLDECODE));
  // The name travels in the release record, which is JSON and holds text only: escapes that
  // decode to bytes that are not UTF-8 (such as "%FF") stay as written.
  return isText(decoded) ? decoded : last(part(parsed.get(), CURLUPART_PATH));
}

std::string ReleaseRecord::artifactURL() const {
  const auto found = metadata.find(artifactURLKey);
  return found != metadata.end() && found->is_string() ? found->get<std::string>() : "";
}

// Assignment order is output order here. Empty optional texts and a zero size are omitted, and
// fromJson restores them as the same defaults.
nlohmann::ordered_json ReleaseRecord::toJson() const {
  ordered json;
  json["version"] = version;
  if (!channel.empty()) json["channel"] = channel;
  if (!name.empty()) json["name"] = name;
  if (!notes.empty()) json["notes"] = notes;
  json["publishedAt"] = publishedAt;
  ordered a;
  a["filename"] = artifact.filename;
  if (!artifact.filetype.empty()) a["filetype"] = artifact.filetype;
  if (artifact.size != 0) a["size"] = artifact.size;
  if (!artifact.platform.empty()) a["platform"] = artifact.platform;
  if (!artifact.arch.empty()) a["arch"] = artifact.arch;
  json["artifact"] = a;
  if (verification) {
    // Starting from an explicit object writes "{}" when all four fields are empty; a default value
    // would be written as null, which fromJson cannot read.
    ordered v = ordered::object();
    if (!verification->digestAlgo.empty()) v["digestAlgo"] = verification->digestAlgo;
    if (!verification->digest.empty()) v["digest"] = verification->digest;
    if (!verification->signatureAlgo.empty()) v["signatureAlgo"] = verification->signatureAlgo;
    if (!verification->signature.empty()) v["signature"] = verification->signature;
    json["verification"] = v;
  }
  json["metadata"] = ordered::parse(metadata.dump());
  json["provider"] = provider;
  return json;
}

ReleaseRecord ReleaseRecord::fromJson(const nlohmann::json& json) {
  ReleaseRecord r;
  // Only the version is required. Other absent fields take defaults, but a present text field of
  // the wrong type throws.
  r.version = json.at("version").get<std::string>();
  r.channel = json.value("channel", "");
  r.name = json.value("name", "");
  r.notes = json.value("notes", "");
  r.publishedAt = json.value("publishedAt", "");
  if (const auto a = json.find("artifact"); a != json.end()) {
    r.artifact.filename = a->value("filename", "");
    r.artifact.filetype = a->value("filetype", "");
    r.artifact.size = a->value("size", std::int64_t{0});
    r.artifact.platform = a->value("platform", "");
    r.artifact.arch = a->value("arch", "");
  }
  if (const auto v = json.find("verification"); v != json.end()) {
    r.verification = Verification{v->value("digestAlgo", ""), v->value("digest", ""),
                                  v->value("signatureAlgo", ""), v->value("signature", "")};
  }
  if (const auto m = json.find("metadata"); m != json.end() && m->is_object()) r.metadata = *m;
  r.provider = json.value("provider", "");
  return r;
}

ReleaseRecord makeReleaseRecord(const Manifest& manifest, const ManifestArtifact& entry,
                                const std::string& resolvedURL, const std::string& platform,
                                const std::string& arch, const std::string& provider) {
  ReleaseRecord r;
  r.version = manifest.version;
  r.channel = manifest.channel;
  r.name = manifest.name;
  r.notes = manifest.notes;
  r.publishedAt = readTime(manifest.publishedAt);
  // The name is settled before the type, which may be derived from it: "App.ZIP" gives "zip",
  // "app.tar.gz" gives "gz", and a name without a dot leaves the type empty.
  r.artifact.filename = entry.filename.empty() ? lastPathSegment(resolvedURL) : entry.filename;
  r.artifact.filetype = entry.filetype;
  if (r.artifact.filetype.empty()) {
    const size_t dot = r.artifact.filename.find_last_of('.');
    if (dot != std::string::npos)
      r.artifact.filetype = asciiLower(r.artifact.filename.substr(dot + 1));
  }
  r.artifact.size = entry.size;
  // The client's own names are recorded, because the entry's may be empty or an alias.
  r.artifact.platform = platform;
  r.artifact.arch = arch;
  // Algorithm names alone create no verification part; a digest or a signature must be present.
  if (!entry.digest.empty() || !entry.signature.empty()) {
    Verification v{asciiLower(entry.digestAlgo), "", asciiLower(entry.signatureAlgo), ""};
    if (!entry.digest.empty()) {
      const auto digest = decodeBase64(entry.digest);
      if (!digest) throw std::runtime_error("digest is not valid Base64");
      // Encoding the decoded bytes again gives the record one uniform spelling, whatever form the
      // decoder accepted.
      v.digest = encodeBase64(*digest);
    }
    if (!entry.signature.empty()) {
      const auto signature = decodeBase64(entry.signature);
      if (!signature) throw std::runtime_error("signature is not valid Base64");
      // A signature must name its algorithm, whereas a digest may leave it empty.
      if (entry.signatureAlgo.empty()) throw std::runtime_error("signature without signatureAlgo");
      v.signature = encodeBase64(*signature);
    }
    r.verification = v;
  }
  r.metadata = manifest.metadata;
  // Set after the manifest's metadata is copied, so the resolved address overrides an entry of the
  // same key there. artifactURL reads it back.
  r.metadata[artifactURLKey] = resolvedURL;
  r.provider = provider;
  return r;
}

}  // namespace tavrel::updater
