/*
 * Registers the HTTP routes that show a meeting's transcript, speakers, notes and documents, mark
 * segments, change notes and delete documents. A handler first resolves the meeting for the
 * signed-in caller, then reads or changes the store, and last turns the rows into JSON. The list
 * builders serve both the single routes and the combined detail reply, so a list looks the same in
 * either. Refusals are thrown from the helpers or the handler, which ends the request before any
 * later step runs.
 */
#include <charconv>
#include <cmath>
#include <map>

#include "service/meetings/document_files.h"
#include "service/meetings/meeting_access.h"
#include "service/meetings/meeting_participants.h"
#include "service/meetings/meeting_reply.h"
#include "service/meetings/recording_record.h"
#include "service/meetings/recording_routes.h"

namespace tavrel::service {

namespace {

constexpr long long pageRows = 50;
constexpr long long mostPageRows = 200;
// Compared with the size of a std::string, so it counts bytes: text in two-byte UTF-8 letters
// reaches the limit after 5000 letters.
constexpr std::size_t maxNoteBytes = 10000;

json segmentList(const Recording& recording, const std::vector<TranscriptSegment>& rows) {
  json list = json::array();
  for (const auto& row : rows) list.push_back(segmentJson(recording, row));
  return list;
}

// Starts at sequence 0, where sequences begin, with the largest possible limit, so the number of
// rows is not cut.
json wholeTranscript(ServiceContext& context, const Recording& recording) {
  return segmentList(recording, context.recordings.segments(recording.id, 0,
                                                            std::numeric_limits<long long>::max()));
}

// An empty value means no filter. strtod has to consume the whole text: "12.5" is accepted, while
// "12.5s" stops at the s and gives a 422. The finite check also refuses "nan", "inf" and
// overflowing input such as "1e999", which strtod itself would take.
std::optional<double> queryNumber(const Call& call, const std::string& name) {
  const std::string text = call.queryOr(name);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) {
    throw ApiError(422, name + " must be a number");
  }
  return value;
}

// The empty check has to come before queryInt, whose default of 0 is also a real sequence. Without
// it a missing after_sequence would act as a cursor at 0 and skip the first segment.
std::optional<long long> queryWhole(const Call& call, const std::string& name) {
  if (call.queryOr(name).empty()) return std::nullopt;
  return call.queryInt(name, 0, std::numeric_limits<long long>::min(),
                       std::numeric_limits<long long>::max());
}

std::optional<std::string> queryText(const Call& call, const std::string& name) {
  const std::string text = call.queryOr(name);
  return text.empty() ? std::nullopt : std::optional(text);
}

// A page as the client asks for it: order, the cursor of its direction, and the filters.
SegmentQuery pageQuery(const Call& call) {
  SegmentQuery query;
  query.limit = call.queryInt("limit", pageRows, 1, mostPageRows);
  // Only the exact value "desc" turns the order round; any other text gives oldest first.
  query.newestFirst = call.queryOr("order", "asc") == "desc";
  // Just the cursor of the chosen direction is read, so after_sequence has no effect together with
  // order=desc.
  query.cursor = queryWhole(call, query.newestFirst ? "before_sequence" : "after_sequence");
  query.text = call.queryOr("q");
  query.speaker = call.queryOr("speaker");
  // "all" stands for no speaker filter; left in place, it would be looked up as the name of a
  // speaker.
  if (query.speaker == "all") query.speaker.clear();
  query.fromSequence = queryWhole(call, "start_index");
  query.toSequence = queryWhole(call, "end_index");
  query.fromSecond = queryNumber(call, "start_duration");
  query.toSecond = queryNumber(call, "end_duration");
  query.fromTime = queryText(call, "start_time");
  query.toTime = queryText(call, "end_time");
  return query;
}

// A full page is taken as the sign that more may follow. With exactly 50 rows and a limit of 50,
// has_more is true and the next page comes back empty, so clients must accept an empty last page.
json transcriptPage(ServiceContext& context, const Recording& recording,
                    const SegmentQuery& query) {
  const auto rows = context.recordings.segmentPage(recording.id, query);
  return {{"items", segmentList(recording, rows)},
          {"has_more", static_cast<long long>(rows.size()) == query.limit}};
}

// "speaker" is the stored value, the one to send back as the speaker filter of a page; "label" is
// the text that speakerLabel gives it in this meeting.
json speakerList(ServiceContext& context, const Recording& recording) {
  json list = json::array();
  for (const auto& [speaker, count] : context.recordings.speakers(recording.id)) {
    list.push_back(
        {{"speaker", speaker}, {"label", speakerLabel(recording, speaker)}, {"count", count}});
  }
  return list;
}

// An author whose account is not found gets an empty name, so the note can still be listed.
std::string authorName(ServiceContext& context, const std::string& accountId) {
  const auto account = context.accounts.findById(accountId);
  return account ? account->name : std::string();
}

json noteList(ServiceContext& context, const Recording& recording) {
  std::map<std::string, std::string> names;
  json list = json::array();
  for (const auto& note : context.recordings.notes(recording.id)) {
    // try_emplace reports whether the author is new, and only then is the account looked up: ten
    // notes by two authors cost two lookups. Testing the name for emptiness instead would repeat
    // the lookup for accounts that are not found.
    auto [name, added] = names.try_emplace(note.authorId);
    if (added) name->second = authorName(context, note.authorId);
    list.push_back(noteJson(note, name->second));
  }
  return list;
}

json documentList(ServiceContext& context, const Recording& recording) {
  json list = json::array();
  for (const auto& document : context.recordings.documents(recording.id)) {
    list.push_back(documentJson(document));
  }
  return list;
}

// Fractions are dropped and negative times become 00:00:00. For 3725.9 the whole part is 3725,
// which gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05". Hours don't wrap at 24, and
// two digits is only their least width, so 100 hours print as "100:00:00".
std::string clock(double seconds) {
  const long long whole = std::max(0LL, static_cast<long long>(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                whole % 60);
  return text;
}

// Each segment becomes one line, as in "[01:02:05] label: text". Notes go through noteList, so
// their author names are found the same way as in the JSON replies.
std::string transcriptText(ServiceContext& context, const Recording& recording, bool withNotes) {
  std::string text = recording.name + "\n\n";
  for (const auto& row :
       context.recordings.segments(recording.id, 0, std::numeric_limits<long long>::max())) {
    text += "[" + clock(row.start) + "] " + speakerLabel(recording, row.speaker) + ": " + row.text +
            "\n";
  }
  if (withNotes) {
    text += "\nNotes\n";
    for (const auto& note : noteList(context, recording)) {
      // A note without an elapsed time holds no number here and is printed without a clock;
      // get<double> on a null would throw.
      const json& elapsed = note["elapsed_seconds"];
      text += (elapsed.is_number() ? "[" + clock(elapsed.get<double>()) + "] " : std::string()) +
              note["author_name"].get<std::string>() + ": " + note["content"].get<std::string>() +
              "\n";
    }
  }
  return text;
}

// Both adding and editing a note take their text from here, so the size limit holds for either.
std::string noteContent(const json& body) {
  const std::string content = requireText(body, "content");
  if (content.size() > maxNoteBytes) throw invalidField("content", "the note is too long");
  return content;
}

// A missing field and a null both mean that the note belongs to no moment. 0 is accepted, -1 and
// "5" are refused. The type is tested before get<double>, which would otherwise throw the JSON
// library's own error for a string.
std::optional<double> elapsedSeconds(const json& body) {
  const auto found = body.find("elapsed_seconds");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_number() || found->get<double>() < 0) {
    throw invalidField("elapsed_seconds", "elapsed_seconds must be a number of seconds");
  }
  return found->get<double>();
}

// The note, if the caller wrote it or may manage the meeting.
std::pair<MeetingAccess, RecordingNote> requireOwnNote(ServiceContext& context, const Call& call) {
  // Access to the meeting is checked first, for the note's author too. The note is then searched
  // within that meeting only, so the id of a note from another meeting ends as a 404.
  auto access = requireMeeting(context, call.param("recording_id"), call.user());
  auto note = context.recordings.findNote(access.recording.id, call.param("note_id"));
  if (!note) throw ApiError(404, "note_not_found");
  if (note->authorId != call.user().id && !access.canManage) {
    throw ApiError(403, "note_forbidden");
  }
  return {std::move(access), std::move(*note)};
}

void addTranscriptViews(ApiRouter& router, ServiceContext& context) {
  router.add(
      "GET", "/api/v1/recordings/{recording_id}/detail", Access::signedIn, [&context](Call& call) {
        const auto access = requireMeeting(context, call.param("recording_id"), call.user());
        // This refers into access, which therefore has to stay alive until the reply is built.
        const Recording& recording = access.recording;
        json reply = {{"recording", meetingReply(context, recording)},
                      {"important_transcript",
                       segmentList(recording, context.recordings.importantSegments(recording.id))},
                      {"transcript_speakers", speakerList(context, recording)},
                      {"notes", noteList(context, recording)},
                      {"documents", documentList(context, recording)},
                      {"participants", participantList(context, recording)}};
        // Any value other than "page" sends the whole transcript. The page parameters are read
        // only in this branch, so a malformed filter is refused here and ignored in the other one.
        if (call.queryOr("transcript", "all") == "page") {
          const json page = transcriptPage(context, recording, pageQuery(call));
          // The page's two parts move to the top level of the reply under names of their own, so
          // "transcript" is a plain list in both branches.
          reply["transcript"] = page["items"];
          reply["transcript_has_more"] = page["has_more"];
        } else {
          reply["transcript"] = wholeTranscript(context, recording);
          reply["transcript_has_more"] = false;
        }
        return Reply{200, reply};
      });
  router.add("GET", "/api/v1/recordings/{recording_id}/transcript-segments", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, wholeTranscript(context, access.recording)};
             });
  router.add("GET", "/api/v1/recordings/{recording_id}/transcript-segments/page", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, transcriptPage(context, access.recording, pageQuery(call))};
             });
  router.add("GET", "/api/v1/recordings/{recording_id}/transcript-segments/important",
             Access::signedIn, [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, segmentList(access.recording, context.recordings.importantSegments(
                                                                   access.recording.id))};
             });
  router.add("GET", "/api/v1/recordings/{recording_id}/transcript-segments/speakers",
             Access::signedIn, [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, speakerList(context, access.recording)};
             });
  router.add("PATCH", "/api/v1/recordings/{recording_id}/transcript-segments/{sequence}",
             Access::signedIn, [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               const json body = call.body();
               const auto important = body.find("is_important");
               // Only a JSON true or false passes; 1, "true" and null are refused.
               if (important == body.end() || !important->is_boolean()) {
                 throw invalidField("is_important", "is_important must be true or false");
               }
               long long sequence = 0;
               const std::string& text = call.param("sequence");
               const auto [end, error] =
                   std::from_chars(text.data(), text.data() + text.size(), sequence);
               // from_chars must use up the whole text, so "12x" fails although it starts with a
               // number, and so does a value too large for long long. These tests stand before
               // markImportant so that it never runs with a half-read sequence. Unreadable and
               // unknown sequences share the same 404.
               if (error != std::errc() || end != text.data() + text.size() ||
                   !context.recordings.markImportant(access.recording.id, sequence,
                                                     important->get<bool>())) {
                 throw ApiError(404, "segment_not_found");
               }
               return Reply{200, {{"sequence", sequence}, {"is_important", *important}}};
             });
  router.add("GET", "/api/v1/recordings/{recording_id}/transcript-text", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               // Only the exact text "true" adds the notes; "1" leaves them out.
               const bool withNotes = call.queryOr("include_notes") == "true";
               return Reply{200, {{"text", transcriptText(context, access.recording, withNotes)}}};
             });
}

void addNoteRoutes(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/recordings/{recording_id}/notes", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, noteList(context, access.recording)};
             });
  router.add("POST", "/api/v1/recordings/{recording_id}/notes", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               const json body = call.body();
               RecordingNote note;
               // The meeting and the author come from the checked access and the signed-in caller,
               // so a body can't name others.
               note.recordingId = access.recording.id;
               note.authorId = call.user().id;
               note.content = noteContent(body);
               note.elapsedSeconds = elapsedSeconds(body);
               // Storing comes before noteJson, so the reply shows the note as it stands after
               // addNote, with the id it is stored under.
               context.recordings.addNote(note);
               return Reply{201, noteJson(note, call.user().name)};
             });
  router.add("PATCH", "/api/v1/recordings/{recording_id}/notes/{note_id}", Access::signedIn,
             [&context](Call& call) {
               // The note is the stored one with only its content replaced, so the author and the
               // elapsed time stay, even when a manager edits it.
               auto [access, note] = requireOwnNote(context, call);
               note.content = noteContent(call.body());
               context.recordings.updateNote(note);
               // The name is looked up from the note because the caller may be a manager and not
               // its author.
               return Reply{200, noteJson(note, authorName(context, note.authorId))};
             });
  router.add("DELETE", "/api/v1/recordings/{recording_id}/notes/{note_id}", Access::signedIn,
             [&context](Call& call) {
               const auto [access, note] = requireOwnNote(context, call);
               context.recordings.removeNote(note.id);
               return Reply{200, {{"deleted", true}}};
             });
}

void addSideLists(ApiRouter& router, ServiceContext& context) {
  router.add("GET", "/api/v1/recordings/{recording_id}/documents", Access::signedIn,
             [&context](Call& call) {
               const auto access = requireMeeting(context, call.param("recording_id"), call.user());
               return Reply{200, documentList(context, access.recording)};
             });
  router.add("DELETE", "/api/v1/recordings/{recording_id}/documents/{document_id}",
             Access::signedIn, [&context](Call& call) {
               // Listing documents needs access to the meeting, but deleting one needs the right
               // to manage it.
               const auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               // The row goes first because it holds the name of the stored file. When the meeting
               // has no such document, nothing is returned and the 404 leaves before any file is
               // touched.
               const auto removed = context.recordings.removeDocument(access.recording.id,
                                                                      call.param("document_id"));
               if (!removed) throw ApiError(404, "document_not_found");
               removeDocumentFile(context.dataFolder, removed->storedFile);
               return Reply{200, {{"deleted", true}}};
             });
}

}  // namespace

// The handlers capture the context by reference, so it must live as long as the router can call
// them.
void addTranscriptRoutes(ApiRouter& router, ServiceContext& context) {
  addTranscriptViews(router, context);
  addNoteRoutes(router, context);
  addSideLists(router, context);
}

}  // namespace tavrel::service
