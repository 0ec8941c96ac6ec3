/*
 * Runs unpackArchive() on real archives written to a temporary folder, each with a "scratch"
 * folder beside it as the target. Good archives must yield their top-level folder, while hostile
 * and damaged ones must end in an UpdateError. Where it matters, the tests look at the message
 * too, to show that the intended check refused the archive, and at the disk, to show where output
 * landed. The last test covers the choice of archive kind by file name.
 */
#include "updater/unpack.h"

#include <gtest/gtest.h>

#include "updater/error.h"
#include "updater/testing/archives.h"
#include "updater/testing/temp_folder.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using testing::Entry;
using Type = testing::Entry::Type;

// Proves a well-formed archive of either kind yields its one top-level folder intact.
TEST(Unpacking, UnpacksTheSingleTopLevelFolder) {
  for (const auto kind : {ArchiveKind::zip, ArchiveKind::tarGzip}) {
    testing::TempFolder dir;
    auto entries = testing::appBundleEntries("Tavrel", "1.1.0");
    // The target is resolved from the link's own folder: "Tavrel/lib" goes up to "Tavrel" and then
    // down to "Tavrel/share/VERSION", which stays inside the archive.
    entries.push_back({"Tavrel/lib/current", Type::symlink, "../share/VERSION", false});
    testing::writeArchive(dir / "a", kind, entries);
    fs::create_directory(dir / "scratch");
    // The archive is named just "a", so the kind passed in decides how it is read, not the name.
    const fs::path top = unpackArchive(dir / "a", kind, dir / "scratch");
    EXPECT_EQ(top, dir / "scratch/Tavrel");
    EXPECT_EQ(testing::readFile(top / "share/VERSION"), "1.1.0\n");
    // Reading through the link shows that it was written as a working link and not merely
    // accepted.
    EXPECT_EQ(testing::readFile(top / "lib/current"), "1.1.0\n");
    // Masks out the other bits, so the test depends only on the owner's executable bit surviving
    // the unpacking.
    EXPECT_EQ(fs::status(top / "bin/tavrel").permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec);
  }
}

// Proves hostile or damaged archives are refused and nothing lands outside the scratch folder.
TEST(Unpacking, RefusesTheAdversarialCorpus) {
  struct Case {
    const char* what;
    // Written in this order, which matters: a link can be refused for what came before it.
    std::vector<Entry> entries;
    std::string message;  // a part of the expected message
  };
  // Two cases hold the same links in opposite order. With "Tavrel/l" first, "l/../.." has to pass
  // through a known link and is refused at "Tavrel/out". With "Tavrel/out" first, its target steps
  // from "Tavrel/l" to "Tavrel" to the top and is accepted, but "Tavrel/l" is then noted as passed
  // through, so the later link of that name is refused.
  const std::vector<Case> cases{
      {"absolute path", {{"/tmp/tavrel-evil", Type::file, "x", false}}, "leaves the target folder"},
      {"climbing path",
       {{"Tavrel/../../evil", Type::file, "x", false}},
       "leaves the target folder"},
      {"climbing start", {{"../evil", Type::file, "x", false}}, "leaves the target folder"},
      {"absolute link",
       {{"Tavrel/", Type::folder, "", false}, {"Tavrel/l", Type::symlink, "/etc", false}},
       "points outside"},
      {"climbing link",
       {{"Tavrel/", Type::folder, "", false}, {"Tavrel/l", Type::symlink, "../../x", false}},
       "points outside"},
      {"hard link out",
       {{"Tavrel/", Type::folder, "", false},
        {"Tavrel/h", Type::hardlink, "../../etc/passwd", false}},
       "points outside"},
      {"link out through an earlier link",
       {{"Tavrel/", Type::folder, "", false},
        {"Tavrel/l", Type::symlink, "..", false},
        {"Tavrel/out", Type::symlink, "l/../..", false}},
       "passes through the link \"Tavrel/l\""},
      {"link out through a link to its own folder",
       {{"T/", Type::folder, "", false},
        {"T/s", Type::symlink, ".", false},
        {"T/s2", Type::symlink, "s/s/../..", false}},
       "passes through the link \"T/s\""},
      {"link placed where an earlier link target passed",
       {{"Tavrel/", Type::folder, "", false},
        {"Tavrel/out", Type::symlink, "l/../..", false},
        {"Tavrel/l", Type::symlink, "..", false}},
       "link \"Tavrel/l\" would redirect a path resolved before it"},
      {"hard link through a link",
       {{"Tavrel/", Type::folder, "", false},
        {"Tavrel/l", Type::symlink, "..", false},
        {"Tavrel/h", Type::hardlink, "Tavrel/l/../x", false}},
       "passes through the link \"Tavrel/l\""},
      {"write through a link",
       {{"Tavrel/", Type::folder, "", false},
        {"Tavrel/l", Type::symlink, ".", false},
        {"Tavrel/l/f", Type::file, "x", false}},
       "\"Tavrel/l/f\""},
      {"two top-level entries",
       {{"Tavrel/", Type::folder, "", false}, {"README", Type::file, "x", false}},
       "updater: archive must contain exactly one top-level entry, got 2"},
      {"empty archive", {}, "exactly one top-level entry, got 0"},
  };
  for (const auto kind : {ArchiveKind::zip, ArchiveKind::tarGzip}) {
    for (const auto& c : cases) {
      // Looks at the last entry only, so a hard link case must end with its hard link. The empty
      // check comes first because back() needs an element.
      const bool hardLink = !c.entries.empty() && c.entries.back().type == Type::hardlink;
      if (kind == ArchiveKind::zip && hardLink) continue;  // zip stores no hard links
      // A fresh folder for each case and kind keeps partial output of one refusal out of the next
      // count.
      testing::TempFolder dir;
      testing::writeArchive(dir / "a", kind, c.entries);
      fs::create_directory(dir / "scratch");
      try {
        unpackArchive(dir / "a", kind, dir / "scratch");
        ADD_FAILURE() << c.what << " was accepted";
      } catch (const UpdateError& e) {
        // Comparing a part of the message ties each case to its own check; a refusal for another
        // reason fails the test.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
            << c.what << ": " << e.what();
      }
      // The two extra paths are the archive "a" and "scratch" itself. If a refused archive left
      // only "Tavrel" in scratch, the whole folder lists three paths and scratch one, and 3 = 1 +
      // 2.
      EXPECT_EQ(testing::listTree(dir.path()).size(), testing::listTree(dir / "scratch").size() + 2)
          << c.what << ": something was written beside the scratch folder";
    }
  }
  // The absolute path lies outside the temporary folder, so the count above could not notice it.
  EXPECT_FALSE(fs::exists("/tmp/tavrel-evil"));
}

// Proves a zip whose damaged header comes with no message from the archive library is refused
// with a message of its own.
TEST(Unpacking, RefusesADamagedHeaderThatHasNoMessage) {
  const unsigned char bytes[] = {0x50, 0x4b, 0x03, 0x04, 0x0a, 0xff, 0xff, 0xff, 0xfa, 0x2f,
                                 0x55, 0x54, 0x09, 0x00, 0x03, 0xac, 0x96, 0x22, 0x0a, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x0e, 0x02, 0x00, 0x00, 0x00, 0x00};
  testing::TempFolder dir;
  // Built from a pair of iterators because the data contains zero bytes, at which a C string would
  // end.
  testing::writeFile(dir / "damaged.zip", std::string(std::begin(bytes), std::end(bytes)));
  fs::create_directory(dir / "scratch");
  try {
    unpackArchive(dir / "damaged.zip", ArchiveKind::zip, dir / "scratch");
    ADD_FAILURE() << "a damaged zip was accepted";
  } catch (const UpdateError& e) {
    // The prefix is added by refuse(), and reasonOf() supplies replacement text when the library
    // has none, so only the prefix is compared.
    EXPECT_TRUE(std::string(e.what()).starts_with("updater: unpack: ")) << e.what();
  }
}

// Proves damaged archives are refused: a cut-off download and a header claiming huge content.
TEST(Unpacking, RefusesTruncatedAndOversizedArchives) {
  testing::TempFolder dir;
  fs::create_directory(dir / "scratch");
  std::vector<Entry> big = testing::appBundleEntries("Tavrel", "1.1.0");
  big.push_back(
      {"Tavrel/blob", Type::file, std::string(300000, 'x') + std::string(300000, 'y'), false});
  for (const auto kind : {ArchiveKind::zip, ArchiveKind::tarGzip}) {
    testing::writeArchive(dir / "cut", kind, big);
    testing::truncateFile(dir / "cut", 0.5);
    // A refused archive may leave partial output, and unpackArchive() counts whatever lies at the
    // top of scratch, so each run needs an empty folder.
    fs::remove_all(dir / "scratch");
    fs::create_directory(dir / "scratch");
    EXPECT_THROW(unpackArchive(dir / "cut", kind, dir / "scratch"), UpdateError);
  }
  // Declares 2^60 bytes, about 1.15 billion gigabytes, for a few bytes of real content, so the
  // comparison with the free space must fail.
  testing::writeTarGzWithDeclaredSize(dir / "huge.tar.gz", "Tavrel", "tiny", 1ULL << 60);
  fs::remove_all(dir / "scratch");
  fs::create_directory(dir / "scratch");
  try {
    unpackArchive(dir / "huge.tar.gz", ArchiveKind::tarGzip, dir / "scratch");
    ADD_FAILURE() << "a huge declared size was accepted";
  } catch (const UpdateError& e) {
    EXPECT_NE(std::string(e.what()).find("more bytes than the disk has free"), std::string::npos)
        << e.what();
  }
  // The size is checked before the entry's header is written, so the refusal leaves nothing
  // behind.
  EXPECT_TRUE(testing::listTree(dir / "scratch").empty());
}

// Proves which file names count as archives.
TEST(Unpacking, RecognisesArchivesByName) {
  // Upper-case endings match because the name is lowered first. A plain ".gz" is not enough: it
  // must be ".tar.gz" or ".tgz".
  EXPECT_EQ(archiveKindOf("Tavrel.ZIP"), ArchiveKind::zip);
  EXPECT_EQ(archiveKindOf("Tavrel.tar.gz"), ArchiveKind::tarGzip);
  EXPECT_EQ(archiveKindOf("Tavrel.TGZ"), ArchiveKind::tarGzip);
  EXPECT_EQ(archiveKindOf("Tavrel.gz"), ArchiveKind::none);
  EXPECT_EQ(archiveKindOf("Tavrel.dmg"), ArchiveKind::none);
}

}  // namespace
}  // namespace tavrel::updater
