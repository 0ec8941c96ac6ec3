#pragma once
// Projects and their members, behind an interface so another database can take SQLite's place.
// The meeting figures are read from the meetings of each project.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::service {

class Database;

/// One member of a project; the owner is a member with the role "owner".
struct ProjectMember {
  std::string accountId;
  /// "owner", "admin" or "member".
  std::string role;
  std::vector<std::string> skillTags;
};

/// What the project's meetings add up to; read, never written through the project.
struct MeetingFigures {
  long long meetingCount = 0;
  /// A meeting is live in the project.
  bool hasActiveMeeting = false;
  /// A meeting was made and has not started yet.
  bool hasScheduledMeeting = false;
  /// The newest meeting's creation time.
  std::optional<std::string> lastMeetingTime;
};

/// One live project as stored.
struct Project {
  std::string id;
  std::string name;
  std::string description;
  std::string workspaceCategory;
  std::string status;
  std::string ownerId;
  std::optional<std::string> parentProjectId;
  std::optional<std::string> deadlineAt;
  /// Settings kept as the client sends them: notify_config, chatbot_setting, meeting_context.
  nlohmann::json details = nlohmann::json::object();
  std::string createdAt;
  std::string updatedAt;
  /// Every member, the owner first.
  std::vector<ProjectMember> members;
  /// Live direct sub-projects.
  long long subprojectCount = 0;
  MeetingFigures meetings;
};

/// Orders of a project list.
enum class ProjectOrder { lastMeetingFirst, updatedFirst, createdFirst, nameAscending };

/// Which of an account's projects a list holds.
struct ProjectFilter {
  /// Only the children of this project; otherwise `topLevelOnly` decides.
  std::optional<std::string> parentId;
  bool topLevelOnly = false;
  /// Part of the name or description, any case; empty: any.
  std::string text;
  /// Exact category and status; empty: any.
  std::string category;
  std::string status;
  ProjectOrder order = ProjectOrder::updatedFirst;
  int limit = 1000;
};

/// The project tables.
class ProjectStore {
 public:
  virtual ~ProjectStore() = default;
  /// Adds `project` with its members (id and times are filled in).
  virtual void create(Project& project) = 0;
  /// The live project with this id.
  virtual std::optional<Project> find(const std::string& id) = 0;
  /// The live projects `accountId` is a member of that pass `filter`.
  virtual std::vector<Project> list(const std::string& accountId, const ProjectFilter& filter) = 0;
  /// Writes the fields and the member list back and stamps `updatedAt`.
  virtual void update(Project& project) = 0;
  /// Marks the project and everything below it deleted, in one step, unless a project below it
  /// has another owner than it: then nothing changes and those projects are returned (a delete
  /// never takes another user's project along).
  virtual std::vector<Project> remove(const std::string& id) = 0;
  /// The ids of the live projects below `id`, at any depth.
  virtual std::vector<std::string> descendants(const std::string& id) = 0;
  /// Moves the project under `parentId` (none: to the top level) and stamps it updated.
  virtual void setParent(const std::string& id, const std::optional<std::string>& parentId) = 0;
  /// True when both accounts are members of one live project.
  virtual bool shareAProject(const std::string& accountId, const std::string& otherId) = 0;
};

/// The SQLite form of the tables.
std::unique_ptr<ProjectStore> sqliteProjectStore(Database& database);

}  // namespace tavrel::service
