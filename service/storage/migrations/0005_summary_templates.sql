-- Summary templates users write for themselves (the built-in ones are compiled in).
CREATE TABLE summary_templates (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  prompt TEXT NOT NULL,
  privacy TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX summary_templates_by_owner ON summary_templates(owner_id, created_at);
