#include "updater/unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "updater/error.h"

namespace tavrel::updater {
namespace {

namespace fs = std::filesystem;
using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

[[noreturn]] void refuse(const std::string& why) {
  throw UpdateError("updater: unpack: " + why);
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// True when `relative` (a path inside the archive) stays inside the target folder: not
// absolute, and never climbing above its start.
bool staysInside(const fs::path& relative) {
  if (relative.empty() || relative.has_root_path() || relative.has_root_name()) return false;
  int depth = 0;
  for (const auto& part : relative) {
    if (part == "..")
      --depth;
    else if (part != "." && !part.empty())
      ++depth;
    if (depth < 0) return false;
  }
  return true;
}

void checkEntry(archive_entry* entry, std::uintmax_t freeSpace) {
  const char* raw = archive_entry_pathname(entry);
  const std::string name = raw ? raw : "";
  if (!staysInside(name)) refuse("entry \"" + name + "\" leaves the target folder");
  if (const char* hardlink = archive_entry_hardlink(entry)) {
    if (!staysInside(hardlink)) refuse("link \"" + name + "\" points outside the target folder");
  } else if (archive_entry_filetype(entry) == AE_IFLNK) {
    const char* target = archive_entry_symlink(entry);
    const fs::path resolved = fs::path(name).parent_path() / (target ? target : "");
    if (!target || !staysInside(resolved)) {
      refuse("link \"" + name + "\" points outside the target folder");
    }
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
    if (r != ARCHIVE_OK) refuse("\"" + name + "\": " + archive_error_string(in));
    if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) {
      refuse("\"" + name + "\": " + archive_error_string(out));
    }
  }
}

}  // namespace

ArchiveKind archiveKindOf(std::string_view filename) {
  std::string name(filename);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
    refuse(archive_error_string(in.get()));
  }
  Writer out(archive_write_disk_new(), archive_write_free);
  // Entries are checked above and written under the scratch folder's real path; libarchive
  // still refuses ".." and writing through links. Its absolute-path guard cannot be used, as
  // every target path here is absolute.
  archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  const std::uintmax_t freeSpace = fs::space(scratch).available;

  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(in.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK) refuse(archive_error_string(in.get()));
    checkEntry(entry, freeSpace);
    const std::string name = archive_entry_pathname(entry);
    archive_entry_set_pathname(entry, (scratch / name).c_str());
    if (const char* hardlink = archive_entry_hardlink(entry)) {
      archive_entry_set_hardlink(entry, (scratch / hardlink).c_str());
    }
    if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
      refuse("\"" + name + "\": " + archive_error_string(out.get()));
    }
    if (archive_entry_size(entry) > 0) copyData(in.get(), out.get(), name);
    if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
      refuse("\"" + name + "\": " + archive_error_string(out.get()));
    }
  }
  if (archive_write_close(out.get()) != ARCHIVE_OK) refuse(archive_error_string(out.get()));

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
