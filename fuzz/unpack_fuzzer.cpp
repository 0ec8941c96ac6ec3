// Fuzzes archive unpacking inside a sandbox folder that nothing else touches.
//
// Input: the archive's bytes; a zip when they begin with "PK", else a tar (gzip-compressed or
// not, both read as a tar.gz).
//
// Checks: unpacking succeeds or throws UpdateError; nothing outside the scratch folder changes
// (the sandbox around it, several levels deep, holds files, folders and a link whose kind,
// bytes, mode, link count and time are compared); after a success the scratch folder holds
// exactly the one entry returned, and no link in it leads outside the scratch folder.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "updater/error.h"
#include "updater/unpack.h"

namespace {

namespace fs = std::filesystem;
namespace up = tavrel::updater;
using tavrel::fuzz::check;

// What is compared of each path outside the scratch folder.
struct Observed {
  fs::file_type type = fs::file_type::none;
  fs::perms permissions = fs::perms::none;
  std::uintmax_t links = 0;
  std::string bytes;  // a file's contents or a link's target
  fs::file_time_type modified{};
  bool operator==(const Observed&) const = default;
};

using Snapshot = std::map<std::string, Observed>;

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  check(out.good(), "the sandbox can be written");
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "tavrel-fuzz-unpack-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "a sandbox folder can be made");
    root_ = fs::canonical(pattern);
    // Files and folders at every level above the scratch folder, so that an escape of a few
    // levels lands on something observed.
    fs::path level = root_;
    for (const char* name : {"l1", "l2", "l3"}) {
      writeFile(level / "keep.txt", "outside " + level.string());
      fs::create_directories(level / "folder");
      writeFile(level / "folder" / "inner.txt", "inner");
      fs::create_symlink("keep.txt", level / "link");
      level /= name;
      fs::create_directory(level);
    }
    scratch_ = level / "scratch";
    fs::create_directory(scratch_);
    archive_ = root_ / "input.archive";
    writeFile(archive_, "");
    baseline_ = observe();
  }
  ~Sandbox() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  void run(std::string_view bytes) {
    writeFile(archive_, bytes);
    fs::remove_all(scratch_);
    fs::create_directory(scratch_);
    const up::ArchiveKind kind =
        bytes.starts_with("PK") ? up::ArchiveKind::zip : up::ArchiveKind::tarGzip;
    std::optional<fs::path> top;
    try {
      top = up::unpackArchive(archive_, kind, scratch_);
    } catch (const up::UpdateError&) {
    }
    check(observe() == baseline_, "nothing outside the scratch folder changed");
    if (top) checkUnpacked(*top);
    fs::remove_all(scratch_);
  }

 private:
  // Every path under the root but the scratch folder and the input, as it is now.
  Snapshot observe() const {
    Snapshot seen;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::end(it); ++it) {
      const fs::path& path = it->path();
      if (path == scratch_) {
        it.disable_recursion_pending();
        continue;
      }
      if (path == archive_) continue;
      const fs::file_status status = fs::symlink_status(path);
      Observed o;
      o.type = status.type();
      o.permissions = status.permissions();
      if (o.type == fs::file_type::symlink) {
        o.bytes = fs::read_symlink(path).string();
      } else {
        o.links = fs::hard_link_count(path);
      }
      if (o.type == fs::file_type::regular) {
        o.bytes = readFile(path);
        o.modified = fs::last_write_time(path);
      }
      seen[fs::relative(path, root_).string()] = o;
    }
    return seen;
  }

  bool insideScratch(const fs::path& path) const {
    const std::string resolved = path.string(), inside = scratch_.string();
    return resolved == inside || resolved.starts_with(inside + "/");
  }

  void checkUnpacked(const fs::path& top) const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(scratch_)) {
      ++count;
      check(entry.path() == top, "the entry returned is the one in the scratch folder");
    }
    check(count == 1, "a success leaves exactly one top-level entry");
    for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
      if (!entry.is_symlink()) continue;
      std::error_code loop;  // a link that leads to itself leads nowhere, so not outside
      const fs::path resolved = fs::weakly_canonical(entry.path(), loop);
      check(loop || insideScratch(resolved),
            "the link " + entry.path().string() + " leads outside the scratch folder");
    }
  }

  fs::path root_, scratch_, archive_;
  Snapshot baseline_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Sandbox sandbox;
  sandbox.run(tavrel::fuzz::asText(data, size));
  return 0;
}
