// tavrel-embed OUTPUT FOLDER TOP [SKIP]: packs every regular file under FOLDER into one tree blob
// whose names begin with "TOP/", for linking into the binary. Files whose path below FOLDER
// matches the regular expression SKIP (tests, icon sources) stay out.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/tree_blob.h"

namespace fs = std::filesystem;

namespace {

struct PackedFile {
  std::string name;
  std::string contents;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<PackedFile> collect(const fs::path& folder, const std::string& top,
                                const std::regex& skip) {
  if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + " is not a folder");
  std::vector<PackedFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), folder).generic_string();
    if (std::regex_search(relative, skip)) continue;
    files.push_back({top + "/" + relative, readFile(entry.path())});
  }
  std::sort(files.begin(), files.end(),
            [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
  return files;
}

void writeBlob(const fs::path& output, const std::string& blob) {
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << blob;
  if (!out) throw std::runtime_error("cannot write " + output.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: tavrel-embed OUTPUT FOLDER TOP [SKIP]\n";
    return 2;
  }
  try {
    // With no SKIP nothing is skipped: "$^" matches no path of a file.
    const std::regex skip(argc == 5 ? argv[4] : "$^");
    const auto files = collect(argv[2], argv[3], skip);
    std::vector<tavrel::treeblob::Entry> entries;
    for (const auto& file : files) entries.push_back({file.name, file.contents});
    writeBlob(argv[1], tavrel::treeblob::write(entries));
  } catch (const std::exception& error) {
    std::cerr << "tavrel-embed: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
