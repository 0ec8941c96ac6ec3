-- Projects, their members and roles, their activity log, and the notifications written on
-- events.
CREATE TABLE projects (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  workspace_category TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'planning',
  owner_id TEXT NOT NULL REFERENCES accounts(id),
  parent_project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  deadline_at TEXT,
  details TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT
);
CREATE INDEX projects_by_parent ON projects(parent_project_id);

CREATE TABLE project_members (
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  skill_tags TEXT NOT NULL DEFAULT '[]',
  added_at TEXT NOT NULL,
  PRIMARY KEY (project_id, account_id)
);
CREATE INDEX project_members_by_account ON project_members(account_id);

CREATE TABLE notifications (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  payload TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  read_at TEXT
);
CREATE INDEX notifications_by_account ON notifications(account_id, created_at);

-- What happened in a project and who did it: the project's history and the actor's own.
CREATE TABLE project_events (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  actor_id TEXT REFERENCES accounts(id) ON DELETE SET NULL,
  type TEXT NOT NULL,
  payload TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL
);
CREATE INDEX project_events_by_project ON project_events(project_id, created_at);
CREATE INDEX project_events_by_actor ON project_events(actor_id, created_at);
