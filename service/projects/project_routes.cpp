#include "service/projects/project_routes.h"

#include <algorithm>
#include <map>

#include "service/projects/member_list.h"
#include "service/projects/project_access.h"
#include "service/projects/project_events.h"
#include "service/projects/project_fields.h"
#include "service/projects/project_record.h"

namespace tavrel::service {

namespace {

constexpr const char* editForbidden = "Only the project owner or an admin can change the project.";
constexpr const char* membersForbidden =
    "Only the project owner or an admin can change the project's members.";

// The fields of the settings sections; changing any of them needs owner or admin.
constexpr const char* contentFields[] = {
    "name",        "description",   "workspace_category", "status",
    "deadline_at", "notify_config", "chatbot_setting",    "meeting_context"};

// The settings kept as the client sends them, with the JSON type each must have.
const std::map<std::string, json::value_t>& detailFields() {
  static const std::map<std::string, json::value_t> fields = {
      {"notify_config", json::value_t::array},
      {"chatbot_setting", json::value_t::object},
      {"meeting_context", json::value_t::object}};
  return fields;
}

ProjectOrder orderFor(const std::string& sort) {
  static const std::map<std::string, ProjectOrder> orders = {
      {"last_meeting_desc", ProjectOrder::lastMeetingFirst},
      {"updated_desc", ProjectOrder::updatedFirst},
      {"created_desc", ProjectOrder::createdFirst},
      {"name_asc", ProjectOrder::nameAscending}};
  const auto found = orders.find(sort);
  if (found == orders.end()) {
    throw ApiError(422, json::array({{{"loc", json::array({"query", "sort"})},
                                      {"msg",
                                       "sort must be last_meeting_desc, updated_desc, "
                                       "created_desc or name_asc"},
                                      {"type", "value_error"}}}));
  }
  return found->second;
}

// The live project and the caller's role in it; 404 for strangers.
std::pair<Project, std::string> memberProject(const ServiceContext& context, const Call& call) {
  const std::string& id = call.param("project_id");
  std::string role = requireProjectRole(context.database, id, call.user().id);
  auto project = context.projects.find(id);
  if (!project) throw ApiError(404, "project_not_found");
  return {std::move(*project), std::move(role)};
}

json projectList(const ServiceContext& context, const std::vector<Project>& projects,
                 const std::string& viewerId) {
  json list = json::array();
  for (const auto& project : projects) list.push_back(projectJson(context, project, viewerId));
  return list;
}

void applyContent(Project& project, const json& body) {
  if (body.contains("name")) project.name = requireText(body, "name");
  if (body.contains("description")) {
    project.description = optionalText(body, "description").value_or("");
  }
  if (body.contains("workspace_category")) {
    project.workspaceCategory =
        normaliseCategory(optionalText(body, "workspace_category").value_or(""));
  }
  if (body.contains("status")) {
    project.status = requireText(body, "status");
    if (!isProjectStatus(project.status)) {
      throw invalidField("status", "unknown project status: " + project.status);
    }
  }
  if (body.contains("deadline_at")) project.deadlineAt = optionalText(body, "deadline_at");
  for (const auto& [field, type] : detailFields()) {
    const auto found = body.find(field);
    if (found == body.end()) continue;
    if (!found->is_null() && found->type() != type) {
      throw invalidField(field, field + " has the wrong type");
    }
    project.details[field] = *found;
  }
}

// Records and announces a member list change: added members are told they were added.
void announceMemberChanges(const ServiceContext& context, const Project& project,
                           const Account& actor, const MemberChanges& changes) {
  const auto tell = [&](const char* type, const json& members) {
    context.projectHistory.record(project.id, actor.id, type,
                                  eventPayload(project, actor, {{"members", members}}));
  };
  if (!changes.added.empty()) {
    const json names = memberNames(context, changes.added);
    tell("project_member_added", names);
    notifyMembers(context, changes.added, actor.id, "project_member_added_self",
                  eventPayload(project, actor, {{"members", names}}));
  }
  if (!changes.removed.empty())
    tell("project_member_removed", memberNames(context, changes.removed));
  if (!changes.updated.empty())
    tell("project_member_updated", memberUpdates(context, changes.updated));
  // A member who left or changed role may have lost a meeting their socket still follows.
  if (!changes.removed.empty() || !changes.updated.empty()) context.accessChanges.announce();
}

Reply createProject(const ServiceContext& context, const Call& call) {
  const Account& caller = call.user();
  const json body = call.body();
  Project project;
  project.name = requireText(body, "name");
  project.workspaceCategory = "software";
  project.status = "planning";
  applyContent(project, body);
  project.ownerId = caller.id;
  project.parentProjectId = optionalText(body, "parent_project_id");
  if (project.parentProjectId &&
      !canEditProject(requireProjectRole(context.database, *project.parentProjectId, caller.id))) {
    throw ApiError(403, "Only the owner or an admin of the parent project can add sub-projects.");
  }
  auto members = readMemberList(body.value("members", json::array()), caller.id, context.accounts);
  if (members.empty() || members.front().accountId != caller.id) {
    members.insert(members.begin(), {caller.id, "owner", {}});
  }
  project.members = members;
  context.projects.create(project);
  context.projectHistory.record(project.id, caller.id, "project_created",
                                eventPayload(project, caller));
  announceMemberChanges(context, project, caller, compareMembers({members.front()}, members));
  return Reply{201, projectJson(context, project, caller.id)};
}

Reply updateProject(const ServiceContext& context, const Call& call) {
  const Account& caller = call.user();
  auto [project, role] = memberProject(context, call);
  const json body = call.body();
  const bool changesContent = std::any_of(std::begin(contentFields), std::end(contentFields),
                                          [&](const char* field) { return body.contains(field); });
  if (changesContent && !canEditProject(role)) throw ApiError(403, editForbidden);
  if (body.contains("members") && !canManageMembers(role)) throw ApiError(403, membersForbidden);

  const Project before = project;
  applyContent(project, body);
  if (body.contains("members")) {
    project.members = readMemberList(body["members"], project.ownerId, context.accounts);
    if (project.members.empty() || project.members.front().accountId != project.ownerId) {
      throw invalidField("members", "the owner cannot be removed");
    }
  }
  context.projects.update(project);
  if (changesContent) {
    json data = json::object();
    if (before.name != project.name) data["old_name"] = before.name;
    context.projectHistory.record(project.id, caller.id, "project_settings_updated",
                                  eventPayload(project, caller, data));
  }
  announceMemberChanges(context, project, caller, compareMembers(before.members, project.members));
  return Reply{200, projectJson(context, project, caller.id)};
}

Reply deleteProject(const ServiceContext& context, const Call& call) {
  const Account& caller = call.user();
  const auto [project, role] = memberProject(context, call);
  deleteProjectTree(context.projects, project, role);
  context.accessChanges.announce();
  const json payload = eventPayload(project, caller);
  context.projectHistory.record(project.id, caller.id, "project_deleted", payload);
  notifyMembers(context, project.members, caller.id, "project_deleted", payload);
  return Reply{204, nullptr};
}

// Possible parents for the project's owner: top-level projects they own or administer, other
// than this one.
Reply parentOptions(const ServiceContext& context, const Call& call) {
  const Account& caller = call.user();
  const auto [project, role] = memberProject(context, call);
  requireMayMoveProject(role);
  ProjectFilter filter;
  filter.topLevelOnly = true;
  filter.order = ProjectOrder::nameAscending;
  json options = json::array();
  for (const auto& candidate : context.projects.list(caller.id, filter)) {
    if (candidate.id != project.id && canEditProject(memberRole(candidate, caller.id))) {
      options.push_back(projectJson(context, candidate, caller.id));
    }
  }
  return Reply{200,
               {{"projects", options},
                {"subproject_count", context.projects.descendants(project.id).size()}}};
}

// Moves the project, and everything below it along, under another project or to the top.
Reply moveProject(const ServiceContext& context, const Call& call) {
  const Account& caller = call.user();
  const auto [project, role] = memberProject(context, call);
  requireMayMoveProject(role);
  const json body = call.body();
  if (!body.contains("parent_project_id")) {
    throw invalidField("parent_project_id", "parent_project_id is required (null: top level)");
  }
  const auto parentId = optionalText(body, "parent_project_id");
  const auto below = context.projects.descendants(project.id);
  json data = json::object();
  if (parentId) {
    if (!canEditProject(requireProjectRole(context.database, *parentId, caller.id))) {
      throw ApiError(403, "Only the owner or an admin of the new parent can move projects there.");
    }
    if (*parentId == project.id || std::count(below.begin(), below.end(), *parentId)) {
      throw invalidField("parent_project_id",
                         "a project cannot move under itself or one of its sub-projects");
    }
    data["parent_project_name"] = context.projects.find(*parentId)->name;
  }
  context.projects.setParent(project.id, parentId);
  context.accessChanges.announce();
  const auto moved = context.projects.find(project.id);
  json payload = eventPayload(*moved, caller, data);
  payload["title"] = "Project moved";
  payload["body"] = parentId ? "Project " + moved->name + " was moved under " +
                                   data["parent_project_name"].get<std::string>() + "."
                             : "Project " + moved->name + " was moved to the top level.";
  context.projectHistory.record(project.id, caller.id, "project_moved", payload);
  json movedIds = json::array({project.id});
  for (const auto& id : below) movedIds.push_back(id);
  return Reply{
      200, {{"project", projectJson(context, *moved, caller.id)}, {"moved_project_ids", movedIds}}};
}

}  // namespace

void addProjectRoutes(ApiRouter& router, const ServiceContext& context) {
  // Top-level projects by default; a parent's children with ?parent_project_id.
  router.add("GET", "/api/v1/projects", Access::signedIn, [&context](Call& call) {
    ProjectFilter filter;
    if (const auto parent = call.queryOr("parent_project_id"); !parent.empty()) {
      filter.parentId = parent;
    } else {
      filter.topLevelOnly = true;
    }
    return Reply{
        200, projectList(context, context.projects.list(call.user().id, filter), call.user().id)};
  });

  router.add("GET", "/api/v1/projects/dashboard", Access::signedIn, [&context](Call& call) {
    ProjectFilter filter;
    filter.limit = static_cast<int>(call.queryInt("limit", 12, 1, 100));
    filter.order = orderFor(call.queryOr("sort", "last_meeting_desc"));
    filter.text = call.queryOr("q");
    if (const auto category = call.queryOr("category"); !category.empty()) {
      filter.category = normaliseCategory(category);
    }
    filter.status = call.queryOr("status");
    return Reply{
        200, projectList(context, context.projects.list(call.user().id, filter), call.user().id)};
  });

  router.add("POST", "/api/v1/projects", Access::signedIn,
             [&context](Call& call) { return createProject(context, call); });

  router.add("GET", "/api/v1/projects/{project_id}", Access::signedIn, [&context](Call& call) {
    const auto [project, role] = memberProject(context, call);
    return Reply{200, projectJson(context, project, call.user().id)};
  });

  router.add("PATCH", "/api/v1/projects/{project_id}", Access::signedIn,
             [&context](Call& call) { return updateProject(context, call); });

  router.add("DELETE", "/api/v1/projects/{project_id}", Access::signedIn,
             [&context](Call& call) { return deleteProject(context, call); });

  router.add("GET", "/api/v1/projects/{project_id}/parent-options", Access::signedIn,
             [&context](Call& call) { return parentOptions(context, call); });

  router.add("PATCH", "/api/v1/projects/{project_id}/parent", Access::signedIn,
             [&context](Call& call) { return moveProject(context, call); });
}

}  // namespace tavrel::service
