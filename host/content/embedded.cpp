/*
 * Gives access to content linked into the program as string views over the bytes between a begin
 * and an end symbol, without copying them.
 */
#include "host/content/embedded.h"

// Defined by the assembler files that tavrel_embed_tree and tavrel_embed_file generate.
extern "C" {
extern const char tavrel_frontend_begin[];
extern const char tavrel_frontend_end[];
extern const char tavrel_annotation_begin[];
extern const char tavrel_annotation_end[];
extern const char tavrel_media_check_begin[];
extern const char tavrel_media_check_end[];
}

namespace tavrel::embedded {
namespace {

// `end` points just past the last byte, so the difference is the length, and zero bytes inside the
// content are kept.
std::string_view between(const char* begin, const char* end) {
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::string_view frontendTree() {
  return between(tavrel_frontend_begin, tavrel_frontend_end);
}

std::string_view annotationTree() {
  return between(tavrel_annotation_begin, tavrel_annotation_end);
}

std::string_view mediaCheck() {
  return between(tavrel_media_check_begin, tavrel_media_check_end);
}

}  // namespace tavrel::embedded
