#pragma once
// The release version rule: Semantic Versioning 2.0.0 precedence with the short forms MAJOR and
// MAJOR.MINOR, where a string that is not a valid version ranks below every valid one.

#include <string_view>

namespace tavrel::updater {

/// Compares two versions written with a leading "v": negative, zero or positive like strcmp.
/// Build metadata is ignored; invalid versions are equal to each other and below valid ones.
int compareVersions(std::string_view a, std::string_view b);

/// True when `version` (a manifest version, no prefix) can be ordered by the rule: a release
/// with any other version is never found newer.
bool isValidVersion(std::string_view version);

/// True when `candidate` (a manifest version, no prefix) is newer than `running`; an empty
/// running version makes every candidate newer.
bool isNewerVersion(std::string_view candidate, std::string_view running);

}  // namespace tavrel::updater
