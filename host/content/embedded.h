#pragma once
// The content linked into the app and the loopback harness.

#include <string_view>

namespace tavrel::embedded {

/// The packed web client; its files are named under "frontend/".
std::string_view frontendTree();
/// The packed annotation pages and icons; named under "annotation/".
std::string_view annotationTree();
/// The media check page, one HTML document.
std::string_view mediaCheck();

}  // namespace tavrel::embedded
