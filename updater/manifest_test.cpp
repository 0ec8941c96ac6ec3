/*
 * Checks the steps from a manifest's address to a finished release record: building the request
 * URL, parsing the body, choosing an entry, resolving its URL and filling the record. The tests
 * call these functions directly with literal text, so they need no network and share no state.
 * Refusals are expected as std::runtime_error, while an unreadable publication time or file name
 * escape must not stop the record from being built.
 */
#include "updater/manifest.h"

#include <gtest/gtest.h>

namespace tavrel::updater {
namespace {

// One row: the configured address, the channel and the exact URL wanted. An empty channel means
// that no channel parameter is sent.
struct URLCase {
  const char* manifestURL;
  const char* channel;
  const char* expected;
};

// Proves placeholders are filled as path segments and other values become sorted parameters.
TEST(ManifestRequest, FillsPlaceholdersOrAddsSortedQueryParameters) {
  // In the third row platform and arch fill the path and so drop out of the query; version=old
  // gives way to version=1.0.9, z=1 stays, and sorting yields channel, version, z. The fourth row
  // uses up the four values in the path, which leaves no question mark, and escapes "a b/c" to
  // a%20b%2Fc so that its slash cannot start a new segment. In the last row the query goes before
  // the #top fragment.
  const URLCase cases[] = {
      {"https://u.test/stable.json", "stable",
       "https://u.test/stable.json?arch=amd64&channel=stable&platform=linux&version=1.0.9"},
      {"https://u.test/stable.json", "",
       "https://u.test/stable.json?arch=amd64&platform=linux&version=1.0.9"},
      {"https://u.test/{{platform}}/{{arch}}/m.json?z=1&version=old", "stable",
       "https://u.test/linux/amd64/m.json?channel=stable&version=1.0.9&z=1"},
      {"https://u.test/{{platform}}-{{platform}}/{{version}}/{{channel}}/{{arch}}.json", "a b/c",
       "https://u.test/linux-linux/1.0.9/a%20b%2Fc/amd64.json"},
      {"https://u.test/m.json#top", "",
       "https://u.test/m.json?arch=amd64&platform=linux&version=1.0.9#top"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manifestRequestURL(c.manifestURL, {"linux", "amd64", "1.0.9", c.channel}), c.expected)
        << c.manifestURL;
  }
}

// Proves keys match without case, unknown keys are ignored and wrong types are refused.
TEST(ManifestFormat, ReadsKeysWithoutCaseAndRefusesWrongTypes) {
  const Manifest m = parseManifest(R"({"SCHEMAVERSION":1,"Version":"1.2.0","extra":[1],
      "notes":"n","metadata":{"mandatory":"true"},
      "ARTIFACTS":[{"URL":"a.zip","Size":7,"digestalgo":"SHA256"}]})");
  EXPECT_EQ(m.schemaVersion, 1);
  EXPECT_EQ(m.version, "1.2.0");
  EXPECT_EQ(m.notes, "n");
  // ASSERT ends the test on a wrong count, since indexing an empty vector below would be
  // undefined.
  ASSERT_EQ(m.artifacts.size(), 1u);
  EXPECT_EQ(m.artifacts[0].url, "a.zip");
  EXPECT_EQ(m.artifacts[0].size, 7);
  EXPECT_EQ(m.artifacts[0].digestAlgo, "SHA256");
  EXPECT_EQ(m.metadata["mandatory"], "true");

  // In order: a root that is not an object, a number for version, text for schemaVersion, an
  // object for artifacts, an array for metadata, a cut-off body and an empty one. The last two are
  // not JSON at all, yet must surface as the same exception type as a wrong type.
  for (const char* bad : {"[]", "{\"version\":1}", "{\"schemaVersion\":\"1\"}",
                          "{\"artifacts\":{}}", "{\"metadata\":[]}", "{\"version\":\"1\"", ""}) {
    EXPECT_THROW(parseManifest(bad), std::runtime_error) << bad;
  }
}

struct SelectCase {
  std::vector<std::pair<const char*, const char*>> entries;  // platform, arch
  const char* platform;
  int chosen;  // index, -1 for none
};

// Proves the first fitting entry wins, with platform and architecture aliases.
TEST(ArtifactChoice, TakesTheFirstEntryThatFits) {
  // The architecture asked for is amd64 throughout. Blank fields fit what is asked, so a blank
  // first entry beats an exact second one. With osx/arm64 before mac/amd64 the first platform
  // alias fits but its architecture does not, so index 1 wins; a lone aarch64 entry leaves no
  // choice.
  const SelectCase cases[] = {
      {{{"windows", "x86_64"}, {"macos", "x86_64"}}, "darwin", 1},
      {{{"", ""}, {"darwin", "amd64"}}, "darwin", 0},
      {{{"", ""}, {"linux", "amd64"}}, "linux", 0},
      {{{"MacOS", "X64"}}, "darwin", 0},
      {{{"osx", "arm64"}, {"mac", "amd64"}}, "darwin", 1},
      {{{"darwin", "amd64"}}, "linux", -1},
      {{{"linux", "x64"}, {"linux", "amd64"}}, "linux", 0},
      {{{"linux", "aarch64"}}, "linux", -1},
  };
  for (const auto& c : cases) {
    std::vector<ManifestArtifact> artifacts;
    for (const auto& [platform, arch] : c.entries) {
      ManifestArtifact a;
      a.platform = platform;
      a.arch = arch;
      // The URL carries the entry's index, read before the push, so the first entry gets "0" and
      // the choice can be identified by its URL.
      a.url = std::to_string(artifacts.size());
      artifacts.push_back(a);
    }
    const auto chosen = selectArtifact(artifacts, c.platform, "amd64");
    if (c.chosen < 0) {
      EXPECT_FALSE(chosen.has_value());
    } else {
      ASSERT_TRUE(chosen.has_value());
      EXPECT_EQ(chosen->url, std::to_string(c.chosen));
    }
  }
}

// Proves artefact URLs resolve against the manifest request URL and keep only web schemes.
TEST(ArtifactURL, ResolvesAgainstTheManifestURL) {
  // The base has a query to show that references do not inherit it: files/a.zip replaces
  // stable.json and loses the parameters, while ?file=a.zip keeps the path and swaps just the
  // query.
  const std::string base = "https://u.test/desktop/stable.json?arch=amd64&platform=linux";
  const std::pair<const char*, const char*> cases[] = {
      {"files/a.zip", "https://u.test/desktop/files/a.zip"},
      {"files/a.zip?sig=1&x=2", "https://u.test/desktop/files/a.zip?sig=1&x=2"},
      {"?file=a.zip", "https://u.test/desktop/stable.json?file=a.zip"},
      {"/root.zip", "https://u.test/root.zip"},
      {"../up.zip", "https://u.test/up.zip"},
      {"http://mirror.test/a.zip", "http://mirror.test/a.zip"},
  };
  for (const auto& [reference, expected] : cases) {
    EXPECT_EQ(resolveArtifactURL(base, reference), expected) << reference;
  }
  EXPECT_THROW(resolveArtifactURL(base, "ftp://u.test/a.zip"), std::runtime_error);
  EXPECT_THROW(resolveArtifactURL(base, "file:///etc/passwd"), std::runtime_error);
  EXPECT_THROW(resolveArtifactURL(base, "https://u.test%da/a.zip"), std::runtime_error)
      << "a host name that decodes to bytes that are not text";
}

// Proves the release record's JSON: empty fields left out, Base64 padded, URL in metadata.
TEST(ReleaseRecordForm, SerialisesInTheDocumentedShape) {
  Manifest m = parseManifest(R"({"version":"1.1.0","publishedAt":"2026-01-02T03:04:05Z",
      "metadata":{"mandatory":true}})");
  ManifestArtifact a;
  a.digest = "YWJj";    // "abc", already padded
  a.signature = "YWI";  // "ab" without padding
  a.signatureAlgo = "ED25519";
  const std::string url = "https://u.test/d/Tavrel-1.1.0.tar.gz?x=1";
  // The entry leaves platform and arch blank, so the record shows the arguments. The filename is
  // the last path segment without ?x=1, and the filetype is what follows its last dot: gz, not
  // tar.gz.
  const ReleaseRecord r = makeReleaseRecord(m, a, url, "linux", "amd64", "endpoint");
  // Comparing the dumped text also pins the key order, the lower-cased algorithm and the padding
  // that turns YWI into YWI=.
  EXPECT_EQ(r.toJson().dump(),
            R"({"version":"1.1.0","publishedAt":"2026-01-02T03:04:05Z","artifact":{"filename":)"
            R"("Tavrel-1.1.0.tar.gz","filetype":"gz","platform":"linux","arch":"amd64"},)"
            R"("verification":{"digest":"YWJj","signatureAlgo":"ed25519","signature":"YWI="},)"
            R"("metadata":{"endpoint.artifact.url":"https://u.test/d/Tavrel-1.1.0.tar.gz?x=1",)"
            R"("mandatory":true},"provider":"endpoint"})");
  const ReleaseRecord back = ReleaseRecord::fromJson(nlohmann::json::parse(r.toJson().dump()));
  EXPECT_EQ(back.toJson(), r.toJson());
}

// Proves publication times are kept only when they name a real moment; any other text counts
// as unset, however long it is.
TEST(ReleaseRecordForm, KeepsOnlyReadablePublicationTimes) {
  const std::string unset = "0001-01-01T00:00:00Z";
  const std::string longFraction = "2026-01-02T03:04:05." + std::string(30000, '1') + "Z";
  // Accepted times come back character for character, with the lower-case t and the offset, not
  // normalised to UTC. 2024 has a 29 February; 2025 does not, nor does 1900, which divides by 100
  // but not by 400. Hour 24, second 60, a dot without digits and a missing offset are refused too.
  const std::pair<std::string, std::string> cases[] = {
      {"2026-01-02T03:04:05Z", "2026-01-02T03:04:05Z"},
      {"2026-01-02t03:04:05.123+09:30", "2026-01-02t03:04:05.123+09:30"},
      {"2024-02-29T00:00:00-00:00", "2024-02-29T00:00:00-00:00"},
      {longFraction, longFraction},
      {"2025-02-29T00:00:00Z", unset},
      {"2025-02-31T00:00:00Z", unset},
      {"1900-02-29T00:00:00Z", unset},
      {"2025-04-31T00:00:00Z", unset},
      {"2025-13-01T00:00:00Z", unset},
      {"2025-01-01T24:00:00Z", unset},
      {"2025-01-01T00:00:60Z", unset},
      {"2025-01-01T00:00:00.Z", unset},
      {"2025-01-01T00:00:00+24:00", unset},
      {"2025-01-01T00:00:00", unset},
      {"2025-01-01 00:00:00Z", unset},
      {"2025-1-01T00:00:00Z", unset},
      {"2025-01", unset},
      {"yesterday", unset},
      {"", unset},
  };
  for (const auto& [text, expected] : cases) {
    Manifest m;
    m.version = "1.1.0";
    m.publishedAt = text;
    EXPECT_EQ(
        makeReleaseRecord(m, {}, "https://u.test/a.zip", "linux", "amd64", "endpoint").publishedAt,
        expected)
        << text.substr(0, 40);
  }
}

// Proves numbers beyond the signed 64-bit range, and negative sizes, make the manifest invalid
// instead of wrapping into accepted values.
TEST(ManifestFormat, RefusesNumbersOutOfRange) {
  // Cast to signed 64 bits, 18446744073709551615 (2^64-1) would become -1 and 9223372036854775808
  // (2^63) the lowest value. 1e3 equals 1000 but is parsed as floating point, and a size must be
  // written as an integer.
  const char* refused[] = {
      R"({"version":"2.0.0","schemaVersion":18446744073709551615})",
      R"({"version":"2.0.0","schemaVersion":9223372036854775808})",
      R"({"version":"2.0.0","artifacts":[{"url":"a.zip","size":18446744073709551615}]})",
      R"({"version":"2.0.0","artifacts":[{"url":"a.zip","size":-1}]})",
      R"({"version":"2.0.0","artifacts":[{"url":"a.zip","size":1e3}]})",
  };
  for (const char* body : refused) {
    EXPECT_THROW(parseManifest(body), std::runtime_error) << body;
  }
  const Manifest largest = parseManifest(
      R"({"version":"2.0.0","artifacts":[{"url":"a.zip","size":9223372036854775807}]})");
  EXPECT_EQ(largest.artifacts.at(0).size, INT64_MAX);
}

// Proves the staging name taken from the URL is text, so the record always has a JSON form: an
// escape that decodes to bytes that are not UTF-8 stays as written.
TEST(ReleaseRecordForm, NamesTheArtefactWithTextOnly) {
  const Manifest m = parseManifest(R"({"version":"2.0.0"})");
  // 0xFF does not occur in UTF-8, and 0xC3 needs a continuation byte but meets a dot, so both
  // escapes stay. %E6%97%A5 is one complete three-byte character and is decoded; the %FF in that
  // URL's query plays no part in the name.
  const std::pair<const char*, const char*> cases[] = {
      {"https://u.test/d/%FF.zip", "%FF.zip"},
      {"https://u.test/d/Tavrel%20%E6%97%A5.zip?x=%FF", "Tavrel \xE6\x97\xA5.zip"},
      {"https://u.test/d/a%C3.tar.gz", "a%C3.tar.gz"},
  };
  for (const auto& [url, filename] : cases) {
    const ReleaseRecord r = makeReleaseRecord(m, {}, url, "linux", "amd64", "endpoint");
    EXPECT_EQ(r.artifact.filename, filename) << url;
    // By default nlohmann's dump throws on strings that are not valid UTF-8, which is how a badly
    // decoded name would show up.
    EXPECT_NO_THROW(r.toJson().dump()) << url;
  }
}

// Proves bad verification fields of an entry are refused when the record is built.
TEST(ReleaseRecordForm, RefusesBadVerificationFields) {
  const Manifest m = parseManifest(R"({"version":"1.1.0"})");
  auto entry = [](std::string digest, std::string signatureAlgo, std::string signature) {
    ManifestArtifact a;
    a.digest = std::move(digest);
    a.signatureAlgo = std::move(signatureAlgo);
    a.signature = std::move(signature);
    return a;
  };
  // The third signature is valid Base64, so the missing algorithm is the one reason to refuse it.
  const std::pair<ManifestArtifact, const char*> cases[] = {
      {entry("not base64!", "", ""), "digest is not valid Base64"},
      {entry("", "ed25519", "%%%"), "signature is not valid Base64"},
      {entry("", "", "YWJj"), "signature without signatureAlgo"},
  };
  for (const auto& [entry, message] : cases) {
    try {
      makeReleaseRecord(m, entry, "https://u.test/a", "linux", "amd64", "endpoint");
      ADD_FAILURE() << message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

}  // namespace
}  // namespace tavrel::updater
