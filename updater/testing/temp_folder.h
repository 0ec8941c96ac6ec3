#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::updater::testing {

/// Owns a fresh temporary folder.
class TempFolder {
 public:
  /// Creates the folder.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  /// Its path.
  const std::filesystem::path& path() const { return path_; }
  /// `relative` inside it.
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

/// Writes `bytes` to `path`, creating its folders; sets the executable bits when asked.
void writeFile(const std::filesystem::path& path, const std::string& bytes,
               bool executable = false);

/// The contents of `path`; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

/// Every path under `folder`, relative to it, sorted.
std::vector<std::string> listTree(const std::filesystem::path& folder);

}  // namespace tavrel::updater::testing
