/*
 * Builds archives and installed-app folders for tests, using libarchive. Entries are written in
 * the order given, with names and link targets passed on unchecked, so a test can produce paths
 * that an unpacker should refuse. Damage is done either by cutting a finished file or by patching
 * a tar header in memory before it is compressed. The app layout is defined once as a list of
 * entries, which can go into an archive or straight to disk.
 */
#include "updater/testing/archives.h"

#include <archive.h>
#include <archive_entry.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "updater/bundle.h"
#include "updater/testing/temp_folder.h"

namespace tavrel::updater::testing {

void writeArchive(const std::filesystem::path& path, ArchiveKind kind,
                  const std::vector<Entry>& entries) {
  std::unique_ptr<archive, decltype(&archive_write_free)> out(archive_write_new(),
                                                              archive_write_free);
  if (kind == ArchiveKind::zip) {
    archive_write_set_format_zip(out.get());
  } else {
    archive_write_set_format_pax_restricted(out.get());
    archive_write_add_filter_gzip(out.get());
  }
  if (archive_write_open_filename(out.get(), path.c_str()) != ARCHIVE_OK) {
    throw std::runtime_error(archive_error_string(out.get()));
  }
  for (const auto& e : entries) {
    // The header goes out before the data, so type, size and link target have to be set on the
    // entry first.
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                        archive_entry_free);
    archive_entry_set_pathname(entry.get(), e.name.c_str());
    archive_entry_set_perm(entry.get(), e.executable ? 0755 : 0644);
    switch (e.type) {
      case Entry::Type::file:
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), static_cast<std::int64_t>(e.content.size()));
        break;
      case Entry::Type::folder:
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        // Replaces the mode set above, which would be 0644 for a folder not marked executable;
        // without the execute bit a folder cannot be entered.
        archive_entry_set_perm(entry.get(), 0755);
        break;
      case Entry::Type::symlink:
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_symlink(entry.get(), e.content.c_str());
        break;
      case Entry::Type::hardlink:
        // A hard link is marked by its target, not by a file type of its own, so it is declared as
        // a regular file and gets no size.
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_hardlink(entry.get(), e.content.c_str());
        break;
    }
    archive_write_header(out.get(), entry.get());
    // For links the content has already been used as the target, so it must not be written again
    // as data.
    if (e.type == Entry::Type::file && !e.content.empty()) {
      archive_write_data(out.get(), e.content.data(), e.content.size());
    }
  }
  archive_write_close(out.get());
}

// The new length is rounded down: a fraction of 0.5 keeps 500 of 1,001 bytes.
void truncateFile(const std::filesystem::path& path, double fraction) {
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path,
                               static_cast<std::uintmax_t>(static_cast<double>(size) * fraction));
}

void writeTarGzWithDeclaredSize(const std::filesystem::path& path, const std::string& name,
                                const std::string& content, std::uint64_t declaredSize) {
  // A plain tar in memory, then its first header is patched and the whole is gzipped.
  std::vector<char> tar(64 * 1024);
  size_t used = 0;
  std::unique_ptr<archive, decltype(&archive_write_free)> out(archive_write_new(),
                                                              archive_write_free);
  archive_write_set_format_ustar(out.get());
  archive_write_open_memory(out.get(), tar.data(), tar.size(), &used);
  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                      archive_entry_free);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_size(entry.get(), static_cast<std::int64_t>(content.size()));
  archive_write_header(out.get(), entry.get());
  archive_write_data(out.get(), content.data(), content.size());
  archive_write_close(out.get());
  tar.resize(used);

  unsigned char* header = reinterpret_cast<unsigned char*>(tar.data());
  // The size field of a tar header starts at byte 124. A set top bit in its first byte marks a
  // binary number instead of octal text.
  header[124] = 0x80;
  for (int i = 0; i < 11; ++i)
    header[135 - i] = static_cast<unsigned char>(declaredSize >> (8 * i));
  // The checksum covers the 512 header bytes with its own eight counted as spaces, so they are
  // blanked before summing, and the size must be patched before that. The sum is at most 512 * 255
  // = 130,560, or 377000 in octal, which fits the six digits.
  std::fill(header + 148, header + 156, ' ');
  unsigned sum = 0;
  for (int i = 0; i < 512; ++i) sum += header[i];
  std::snprintf(reinterpret_cast<char*>(header + 148), 8, "%06o", sum);
  header[155] = ' ';

  gzFile gz = gzopen(path.c_str(), "wb");
  if (!gz) throw std::runtime_error("cannot write " + path.string());
  gzwrite(gz, tar.data(), static_cast<unsigned>(tar.size()));
  gzclose(gz);
}

// The marker is given the program's path relative to the folder, so it has to change together with
// the bin/tavrel entry.
std::vector<Entry> appBundleEntries(const std::string& name, const std::string& version) {
  return {
      {name + "/", Entry::Type::folder, "", false},
      {name + "/bin/", Entry::Type::folder, "", false},
      {name + "/bin/tavrel", Entry::Type::file, "#!/bin/sh\necho " + version + "\n", true},
      {name + "/share/VERSION", Entry::Type::file, version + "\n", false},
      {name + "/" + installationMarkerName, Entry::Type::file, installationMarker("bin/tavrel"),
       false},
  };
}

void writeAppFolder(const std::filesystem::path& folder, const std::string& version) {
  // Entry names begin with the folder's own name, hence the parent below: for /tmp/x/app, the
  // entry app/bin/tavrel lands in /tmp/x/app/bin/tavrel. A trailing slash would make filename()
  // empty, so the path must not end in one.
  for (const auto& entry : appBundleEntries(folder.filename().string(), version)) {
    if (entry.type == Entry::Type::file) {
      writeFile(folder.parent_path() / entry.name, entry.content, entry.executable);
    }
  }
}

}  // namespace tavrel::updater::testing
