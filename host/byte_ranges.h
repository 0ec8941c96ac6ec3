#pragma once
// Parsing of the "Range" request header for byte ranges of a file of known size.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavrel {

/// One satisfiable range: `length` bytes from `start`.
struct ByteRange {
  std::uint64_t start = 0;   ///< first byte
  std::uint64_t length = 0;  ///< number of bytes, at least 1
};

/// What a "Range" header asks of a file.
struct RangeRequest {
  /// How the header reads.
  enum class Kind {
    whole,          ///< absent, malformed or not about bytes: send the whole file
    ranges,         ///< `ranges` holds the satisfiable ranges, in the order asked
    unsatisfiable,  ///< well formed, but no range overlaps the file
  };
  Kind kind = Kind::whole;        ///< the outcome
  std::vector<ByteRange> ranges;  ///< the ranges when `kind` is `ranges`
};

/// Reads `header` ("bytes=0-99,200-", "bytes=-500", ...) against a file of `size` bytes. Ranges
/// end at the file's end at most; ranges that together ask for more than the file are treated
/// as a request for the whole file.
RangeRequest parseRange(std::string_view header, std::uint64_t size);

}  // namespace tavrel
