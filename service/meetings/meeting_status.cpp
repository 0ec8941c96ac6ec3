#include "service/meetings/meeting_status.h"

#include <array>
#include <utility>

namespace tavrel::service {

namespace {

constexpr std::array<std::pair<MeetingStatus, std::string_view>, 5> statusTexts{{
    {MeetingStatus::pending, "pending"},
    {MeetingStatus::live, "uploading"},
    {MeetingStatus::processing, "processing"},
    {MeetingStatus::done, "done"},
    {MeetingStatus::failed, "error"},
}};

}  // namespace

std::string_view statusText(MeetingStatus status) {
  for (const auto& [known, text] : statusTexts) {
    if (known == status) return text;
  }
  return "pending";
}

std::optional<MeetingStatus> statusFromText(std::string_view text) {
  for (const auto& [known, name] : statusTexts) {
    if (name == text) return known;
  }
  return std::nullopt;
}

}  // namespace tavrel::service
