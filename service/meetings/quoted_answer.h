#pragma once
// Questions about a meeting answered by quoting its closest transcript passages: nothing on this
// machine writes new text, so the answer only ever repeats what was said.

#include <string>

#include "service/api/context.h"

namespace tavrel::service {

/// The passages of `recording`'s transcript closest to `question`, with speaker and second, or a
/// text saying none matches.
std::string quotedAnswer(ServiceContext& context, const Recording& recording,
                         const std::string& question);

}  // namespace tavrel::service
