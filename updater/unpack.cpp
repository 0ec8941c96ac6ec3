#include "updater/unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "updater/error.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

[[noreturn]] void refuse(const std::string& why) {
  throw UpdateError("updater: unpack: " + why);
}

// The archive library's reason for the last failure of `a`; it may give none.
std::string reasonOf(archive* a) {
  const char* reason = archive_error_string(a);
  return reason ? reason : "no reason given";
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

using Parts = std::vector<std::string>;

std::string joined(const Parts& parts) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

// The links written so far, and every folder that a path or link target was resolved through.
// A lexical check alone is not enough: "l -> .." followed by "out -> l/../.." looks as if it
// stayed inside while "out" leads two levels above the target folder. So nothing may be
// resolved through a link, and no link may appear where an earlier path was resolved through.
class LinkTracker {
 public:
  // Where `relative` leads from the folder `at` (both inside the archive); none when it is
  // absolute or climbs above the top. Refuses a passage through a link; the final part may be
  // a link itself only when `lastMayBeLink`.
  std::optional<Parts> follow(Parts at, const fs::path& relative, bool lastMayBeLink,
                              const std::string& entry) {
    if (relative.empty() || relative.has_root_path() || relative.has_root_name()) {
      return std::nullopt;
    }
    Parts steps;
    for (const auto& part : relative) {
      if (!part.empty() && part != ".") steps.push_back(part.string());
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      if (steps[i] == "..") {
        if (at.empty()) return std::nullopt;
        at.pop_back();
        continue;
      }
      at.push_back(steps[i]);
      if (i + 1 == steps.size() && lastMayBeLink) break;
      const std::string path = joined(at);
      if (links_.count(path)) {
        refuse("entry \"" + entry + "\" passes through the link \"" + path + "\"");
      }
      passed_.insert(path);
    }
    return at;
  }

  // Notes the link at `path`; refuses it where an earlier path was resolved through.
  void addLink(const Parts& path, const std::string& entry) {
    if (passed_.count(joined(path))) {
      refuse("link \"" + entry + "\" would redirect a path resolved before it");
    }
    links_.insert(joined(path));
  }

 private:
  std::set<std::string> links_, passed_;
};

void checkEntry(archive_entry* entry, std::uintmax_t freeSpace, LinkTracker& links) {
  const char* raw = archive_entry_pathname(entry);
  const std::string name = raw ? raw : "";
  const auto path = links.follow({}, name, true, name);
  if (!path) refuse("entry \"" + name + "\" leaves the target folder");
  const std::string outside = "link \"" + name + "\" points outside the target folder";
  if (const char* hardlink = archive_entry_hardlink(entry)) {
    if (!links.follow({}, hardlink, false, name)) refuse(outside);
  } else if (archive_entry_filetype(entry) == AE_IFLNK) {
    const char* target = archive_entry_symlink(entry);
    const Parts folder(path->begin(), path->end() - (path->empty() ? 0 : 1));
    if (!target || !links.follow(folder, target, true, name)) refuse(outside);
    links.addLink(*path, name);
  } else if (archive_entry_filetype(entry) != AE_IFREG &&
             archive_entry_filetype(entry) != AE_IFDIR) {
    refuse("entry \"" + name + "\" is not a file, folder or link");
  }
  if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0 &&
      static_cast<std::uintmax_t>(archive_entry_size(entry)) > freeSpace) {
    refuse("entry \"" + name + "\" declares more bytes than the disk has free");
  }
}

void copyData(archive* in, archive* out, const std::string& name) {
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  for (;;) {
    const int r = archive_read_data_block(in, &block, &size, &offset);
    if (r == ARCHIVE_EOF) return;
    if (r != ARCHIVE_OK) refuse("\"" + name + "\": " + reasonOf(in));
    if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) {
      refuse("\"" + name + "\": " + reasonOf(out));
    }
  }
}

}  // namespace

ArchiveKind archiveKindOf(std::string_view filename) {
  const std::string name = text::asciiLower(filename);
  if (endsWith(name, ".zip")) return ArchiveKind::zip;
  if (endsWith(name, ".tar.gz") || endsWith(name, ".tgz")) return ArchiveKind::tarGzip;
  return ArchiveKind::none;
}

fs::path unpackArchive(const fs::path& archivePath, ArchiveKind kind, const fs::path& target) {
  const fs::path scratch = fs::canonical(target);
  Reader in(archive_read_new(), archive_read_free);
  if (kind == ArchiveKind::zip) {
    archive_read_support_format_zip(in.get());
  } else {
    archive_read_support_filter_gzip(in.get());
    archive_read_support_format_tar(in.get());
  }
  if (archive_read_open_filename(in.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK) {
    refuse(reasonOf(in.get()));
  }
  Writer out(archive_write_disk_new(), archive_write_free);
  // Entries are checked above and written under the scratch folder's real path; libarchive
  // still refuses ".." and writing through links. Its absolute-path guard cannot be used, as
  // every target path here is absolute.
  archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  const std::uintmax_t freeSpace = fs::space(scratch).available;
  LinkTracker links;

  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(in.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK) refuse(reasonOf(in.get()));
    checkEntry(entry, freeSpace, links);
    const std::string name = archive_entry_pathname(entry);
    archive_entry_set_pathname(entry, (scratch / name).c_str());
    if (const char* hardlink = archive_entry_hardlink(entry)) {
      archive_entry_set_hardlink(entry, (scratch / hardlink).c_str());
    }
    if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
      refuse("\"" + name + "\": " + reasonOf(out.get()));
    }
    if (archive_entry_size(entry) > 0) copyData(in.get(), out.get(), name);
    if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
      refuse("\"" + name + "\": " + reasonOf(out.get()));
    }
  }
  if (archive_write_close(out.get()) != ARCHIVE_OK) refuse(reasonOf(out.get()));

  int count = 0;
  fs::path top;
  for (const auto& item : fs::directory_iterator(scratch)) {
    ++count;
    top = item.path();
  }
  if (count != 1) {
    throw UpdateError("updater: archive must contain exactly one top-level entry, got " +
                      std::to_string(count));
  }
  return top;
}

}  // namespace tavrel::updater
