#pragma once
// Reading a whole file for the release tool, whose inputs (keys, manifests, build caches) are
// small.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tavrel::release {

/// The bytes of the file at `path`; throws std::runtime_error naming it when it cannot be read.
inline std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tavrel::release
