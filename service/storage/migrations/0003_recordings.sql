-- Meetings (recordings), their transcript, notes and documents.
CREATE TABLE recordings (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  settings TEXT NOT NULL DEFAULT '{}',
  live_session_id TEXT,
  live_client_id TEXT,
  live_operator_id TEXT,
  duration_seconds REAL NOT NULL DEFAULT 0,
  error_code INTEGER,
  auto_finalized_reason TEXT,
  audio_file TEXT NOT NULL DEFAULT '',
  summary TEXT,
  share_token TEXT UNIQUE,
  share_enabled INTEGER NOT NULL DEFAULT 0,
  share_auto_accept INTEGER NOT NULL DEFAULT 0,
  diagnostics TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  started_at TEXT,
  ended_at TEXT,
  deleted_at TEXT
);
CREATE INDEX recordings_by_project ON recordings(project_id, created_at);
CREATE INDEX recordings_live ON recordings(status, live_operator_id, owner_id);

CREATE TABLE transcript_segments (
  recording_id TEXT NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,
  sequence INTEGER NOT NULL,
  segment_id TEXT NOT NULL,
  speaker TEXT NOT NULL DEFAULT 'Speaker 1',
  text TEXT NOT NULL,
  start_seconds REAL NOT NULL,
  end_seconds REAL NOT NULL,
  language TEXT,
  is_important INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  PRIMARY KEY (recording_id, sequence),
  UNIQUE (recording_id, segment_id)
);

CREATE TABLE recording_notes (
  id TEXT PRIMARY KEY,
  recording_id TEXT NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,
  author_id TEXT NOT NULL REFERENCES accounts(id),
  content TEXT NOT NULL,
  elapsed_seconds REAL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX recording_notes_by_recording ON recording_notes(recording_id);

CREATE TABLE recording_documents (
  id TEXT PRIMARY KEY,
  recording_id TEXT NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  mime TEXT NOT NULL DEFAULT 'application/octet-stream',
  stored_file TEXT NOT NULL,
  size_bytes INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX recording_documents_by_recording ON recording_documents(recording_id);
