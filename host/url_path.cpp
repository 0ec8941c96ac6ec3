#include "host/url_path.h"

#include <vector>

namespace tavrel {

std::string cleanPath(std::string_view path) {
  const bool rooted = path.starts_with('/');
  std::vector<std::string_view> segments;
  std::size_t leadingUps = 0;  // ".." that climb above a relative path's start are kept
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment != "..") {
      segments.push_back(segment);
    } else if (!segments.empty()) {
      segments.pop_back();
    } else if (!rooted) {
      ++leadingUps;
    }
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < leadingUps; ++i) out += i == 0 ? ".." : "/..";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0 || leadingUps > 0) out += '/';
    out += segments[i];
  }
  return out.empty() ? "." : out;
}

std::string_view lastSegment(std::string_view path) {
  if (path.empty()) return ".";
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  if (path == "/") return path;
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tavrel
