#pragma once
// The file name a download is saved under: the page's suggestion made safe, numbered when a file
// of that name already exists.

#include <functional>
#include <string>
#include <string_view>

namespace tavrel {

/// `suggested` as a plain file name: the part after any folder, without control characters,
/// leading dots or spaces, or trailing spaces; "download" when nothing is left.
std::string safeFileName(std::string_view suggested);

/// `name` with " (number)" before its extension: ("report.json", 2) gives "report (2).json".
std::string numberedName(std::string_view name, int number);

/// The first of `name`, its number 1, its number 2, ... that `taken` says is free. Throws
/// std::runtime_error when the first thousand are all taken.
std::string freeName(const std::string& name, const std::function<bool(const std::string&)>& taken);

}  // namespace tavrel
