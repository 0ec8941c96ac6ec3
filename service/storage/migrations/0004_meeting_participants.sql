-- Guests who asked to follow a meeting through its share link, and the host's answer. A guest is
-- known by a bearer key of its own, stored only as its hash.
CREATE TABLE meeting_participants (
  id TEXT PRIMARY KEY,
  recording_id TEXT NOT NULL REFERENCES recordings(id) ON DELETE CASCADE,
  guest_key_hash TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  status TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX meeting_participants_by_recording ON meeting_participants(recording_id, created_at);
