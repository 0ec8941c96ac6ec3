-- What the reads of a big data folder need: the project's meetings in list order, their figures
-- without visiting every row, and substring search of transcripts and notes. The search tables
-- index the text of their base tables (trigrams: any part of a word is found, in any case, as
-- the plain scans found it) and triggers keep them in step with every write.
-- In list order to the row (its rowid follows the columns), so a page stops at its last row.
DROP INDEX recordings_by_project;
CREATE INDEX recordings_by_project ON recordings(project_id, deleted_at, created_at);
CREATE INDEX recordings_by_status ON recordings(project_id, status, deleted_at);
CREATE INDEX recordings_by_creator ON recordings(project_id, owner_id, created_at);

CREATE VIRTUAL TABLE transcript_search USING fts5(
  text, content = 'transcript_segments', content_rowid = 'rowid', tokenize = 'trigram');
INSERT INTO transcript_search(rowid, text) SELECT rowid, text FROM transcript_segments;
CREATE TRIGGER transcript_search_insert AFTER INSERT ON transcript_segments BEGIN
  INSERT INTO transcript_search(rowid, text) VALUES (new.rowid, new.text);
END;
CREATE TRIGGER transcript_search_delete AFTER DELETE ON transcript_segments BEGIN
  INSERT INTO transcript_search(transcript_search, rowid, text) VALUES ('delete', old.rowid, old.text);
END;
CREATE TRIGGER transcript_search_update AFTER UPDATE OF text ON transcript_segments BEGIN
  INSERT INTO transcript_search(transcript_search, rowid, text) VALUES ('delete', old.rowid, old.text);
  INSERT INTO transcript_search(rowid, text) VALUES (new.rowid, new.text);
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
