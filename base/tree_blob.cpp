/*
 * Packs named byte strings into one blob and reads them back without copying. write computes the
 * size of the whole index first, because each entry stores an absolute offset to contents placed
 * after it; read walks the index in the same field order and bounds-checks each step, so the blob
 * must outlive the returned views.
 */
#include "base/tree_blob.h"

#include <cstdint>
#include <stdexcept>

namespace tavrel::treeblob {
namespace {

constexpr std::string_view magic = "TVRLTREE";

void putNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

class Reader {
 public:
  explicit Reader(std::string_view blob) : blob(blob) {}

  std::uint64_t number(int bytes) {
    const std::string_view raw = take(static_cast<std::size_t>(bytes));
    std::uint64_t value = 0;
    // Starts at the last byte, the most significant one: bytes 02 01 give 1 * 256 + 2 = 258. The
    // unsigned cast prevents sign extension.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(raw[i]);
    return value;
  }

  std::string_view take(std::size_t size) {
    // position never passes the blob's end, so this subtraction cannot wrap, whereas position +
    // size could for a huge size.
    if (size > blob.size() - position) fail();
    const std::string_view part = blob.substr(position, size);
    position += size;
    return part;
  }

  std::string_view slice(std::uint64_t offset, std::uint64_t size) const {
    if (offset > blob.size() || size > blob.size() - offset) fail();
    return blob.substr(offset, size);
  }

  [[noreturn]] static void fail() { throw std::runtime_error("embedded tree: malformed blob"); }

 private:
  std::string_view blob;
  std::size_t position = 0;
};

}  // namespace

std::string write(const std::vector<Entry>& entries) {
  std::size_t indexSize = magic.size() + 4;
  // Each entry takes a 4-byte length, the name and two 8-byte numbers. One file named "a" gives 12
  // + 4 + 1 + 16 = 33, so its contents start at byte 33.
  for (const Entry& entry : entries) indexSize += 4 + entry.name.size() + 16;
  std::string out(magic);
  putNumber(out, entries.size(), 4);
  std::uint64_t offset = indexSize;
  for (const Entry& entry : entries) {
    putNumber(out, entry.name.size(), 4);
    out.append(entry.name);
    putNumber(out, offset, 8);
    putNumber(out, entry.contents.size(), 8);
    offset += entry.contents.size();
  }
  for (const Entry& entry : entries) out.append(entry.contents);
  return out;
}

std::vector<Entry> read(std::string_view blob) {
  Reader reader(blob);
  if (reader.take(magic.size()) != magic) Reader::fail();
  // The count is not used to reserve memory; one that is too large ends in fail() when the index
  // runs out.
  const std::uint64_t count = reader.number(4);
  std::vector<Entry> entries;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string_view name = reader.take(reader.number(4));
    const std::uint64_t offset = reader.number(8);
    const std::uint64_t size = reader.number(8);
    entries.push_back({name, reader.slice(offset, size)});
  }
  return entries;
}

}  // namespace tavrel::treeblob
