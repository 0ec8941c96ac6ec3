#pragma once
// The rules for a project's own fields: categories, statuses and skill tags as stored.

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::service {

/// The category as the client lists it: trimmed, lower-cased, old names mapped to the current
/// ones ("medical" → "healthcare"), anything unknown "other".
std::string normaliseCategory(std::string_view category);

/// True for the nine statuses the client knows ("draft", "planning", ... "completed").
bool isProjectStatus(std::string_view status);

/// Skill tags trimmed, without empty ones and without later duplicates in any case.
std::vector<std::string> cleanSkillTags(const std::vector<std::string>& tags);

}  // namespace tavrel::service
