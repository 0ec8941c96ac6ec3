-- What the reads of a big data folder need: the project's meetings in list order, their figures
-- without visiting every row, and substring search of transcripts and notes. The search tables
-- index the text of their base tables (trigrams: any part of a word is found, in any case, as
-- the plain scans found it) and triggers keep them in step with every write. The keys rest on
-- the meetings' rowids, which only a VACUUM renumbers: rebuild the index after one.
-- In list order to the row (its rowid follows the columns), so a page stops at its last row.
DROP INDEX recordings_by_project;
CREATE INDEX recordings_by_project ON recordings(project_id, deleted_at, created_at);
CREATE INDEX recordings_by_status ON recordings(project_id, status, deleted_at);
CREATE INDEX recordings_by_creator ON recordings(project_id, owner_id, created_at);

-- A transcript row's key in its index is its meeting's rowid times 2^24 plus its sequence, so a
-- search names the meetings it found without reading their rows, and a meeting's own rows are
-- one range of keys. The index keeps no copy of the text (the triggers hand it the old text to
-- take out); a meeting's rows leave the index before the meeting does.
CREATE VIRTUAL TABLE transcript_search USING fts5(text, content = '', tokenize = 'trigram');
INSERT INTO transcript_search(rowid, text)
  SELECT (r.rowid << 24) + s.sequence, s.text
  FROM transcript_segments s JOIN recordings r ON r.id = s.recording_id;
CREATE TRIGGER transcript_search_insert AFTER INSERT ON transcript_segments BEGIN
  INSERT INTO transcript_search(rowid, text)
    SELECT (rowid << 24) + new.sequence, new.text FROM recordings WHERE id = new.recording_id;
END;
CREATE TRIGGER transcript_search_delete AFTER DELETE ON transcript_segments BEGIN
  INSERT INTO transcript_search(transcript_search, rowid, text)
    SELECT 'delete', (rowid << 24) + old.sequence, old.text FROM recordings
    WHERE id = old.recording_id;
END;
CREATE TRIGGER transcript_search_update AFTER UPDATE OF text ON transcript_segments BEGIN
  INSERT INTO transcript_search(transcript_search, rowid, text)
    SELECT 'delete', (rowid << 24) + old.sequence, old.text FROM recordings
    WHERE id = old.recording_id;
  INSERT INTO transcript_search(rowid, text)
    SELECT (rowid << 24) + new.sequence, new.text FROM recordings WHERE id = new.recording_id;
END;
CREATE TRIGGER recording_rows_leave_first BEFORE DELETE ON recordings BEGIN
  DELETE FROM transcript_segments WHERE recording_id = old.id;
END;

CREATE VIRTUAL TABLE note_search USING fts5(
  content, content = 'recording_notes', content_rowid = 'rowid', tokenize = 'trigram');
INSERT INTO note_search(rowid, content) SELECT rowid, content FROM recording_notes;
CREATE TRIGGER note_search_insert AFTER INSERT ON recording_notes BEGIN
  INSERT INTO note_search(rowid, content) VALUES (new.rowid, new.content);
END;
CREATE TRIGGER note_search_delete AFTER DELETE ON recording_notes BEGIN
  INSERT INTO note_search(note_search, rowid, content) VALUES ('delete', old.rowid, old.content);
END;
CREATE TRIGGER note_search_update AFTER UPDATE OF content ON recording_notes BEGIN
  INSERT INTO note_search(note_search, rowid, content) VALUES ('delete', old.rowid, old.content);
  INSERT INTO note_search(rowid, content) VALUES (new.rowid, new.content);
END;
