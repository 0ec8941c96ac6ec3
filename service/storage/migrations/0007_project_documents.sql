-- A project's documents: the file's bytes live under a generated name in the data folder; the
-- text read from them is kept once ingestion is done.
CREATE TABLE project_documents (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  mime TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  stored_file TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  ingestion_status TEXT NOT NULL DEFAULT 'pending',
  ingestion_error TEXT,
  text TEXT,
  uploaded_by TEXT NOT NULL REFERENCES accounts(id),
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE UNIQUE INDEX project_documents_by_name ON project_documents(project_id, name);
CREATE INDEX project_documents_by_status ON project_documents(ingestion_status);
