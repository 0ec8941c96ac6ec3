/*
 * Gives tests a throwaway folder that lives as long as its TempFolder object, and helpers to
 * write, read and list files.
 */
#include "updater/testing/temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tavrel::updater::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "tavrel-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload reports a failed removal without throwing from the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void writeFile(const fs::path& path, const std::string& bytes, bool executable) {
  fs::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, before the permissions are set.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  if (executable) {
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> listTree(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ignored;
  // Links to folders are listed but not entered, so a link to ".." cannot cause a loop.
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); ++it) {
    out.push_back(it->path().lexically_relative(folder).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tavrel::updater::testing
