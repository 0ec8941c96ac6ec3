/*
 * Turns a suggested name into a plain file name, then finds a variant not yet in use by asking the
 * caller's predicate. Nothing here touches the disk or reserves the name found.
 */
#include "host/download_name.h"

#include <stdexcept>

namespace tavrel {
namespace {

constexpr int maxNumber = 1000;

bool isControl(char c) {
  // Where char is signed, UTF-8 bytes would be negative and pass the "< 0x20" test, so accented
  // letters would be lost without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string safeFileName(std::string_view suggested) {
  if (const auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos)
    suggested.remove_prefix(slash + 1);
  std::string name;
  for (const char c : suggested) {
    if (!isControl(c)) name += c;
  }
  // A leading dot would hide the file, and "." or ".." would name a folder.
  name.erase(0, name.find_first_not_of(". "));
  // With no character left, npos + 1 wraps to 0 and the erase does nothing harmful.
  name.erase(name.find_last_not_of(' ') + 1);
  return name.empty() ? "download" : name;
}

std::string numberedName(std::string_view name, int number) {
  const auto dot = name.rfind('.');
  // A dot at position 0 starts the name rather than an extension, so ".env" becomes ".env (1)".
  const auto stemEnd = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
  return std::string(name.substr(0, stemEnd)) + " (" + std::to_string(number) + ")" +
         std::string(name.substr(stemEnd));
}

std::string freeName(const std::string& name,
                     const std::function<bool(const std::string&)>& taken) {
  if (!taken(name)) return name;
  for (int number = 1; number <= maxNumber; ++number) {
    std::string candidate = numberedName(name, number);
    if (!taken(candidate)) return candidate;
  }
  throw std::runtime_error("no free file name for \"" + name + "\"");
}

}  // namespace tavrel
