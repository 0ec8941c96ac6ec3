#include "service/meetings/meeting_access.h"
#include "service/meetings/recording_routes.h"

namespace tavrel::service {

namespace {

constexpr std::size_t mostSeededSegments = 10000;

double requireSeconds(const json& item, const char* field) {
  const auto found = item.find(field);
  if (found == item.end() || !found->is_number()) {
    throw invalidField(field, std::string(field) + " must be a number of seconds");
  }
  return found->get<double>();
}

}  // namespace

void addTranscriptSeedingRoutes(ApiRouter& router, ServiceContext& context) {
  // Appends final segments as a live socket would store them, so tests and benchmarks can make a
  // long transcript without speaking it.
  router.add("POST", "/api/v1/recordings/{recording_id}/transcript-segments/seed", Access::signedIn,
             [&context](Call& call) {
               const auto access =
                   requireManagedMeeting(context, call.param("recording_id"), call.user());
               const json body = call.body();
               const auto segments = body.find("segments");
               if (segments == body.end() || !segments->is_array() ||
                   segments->size() > mostSeededSegments) {
                 throw invalidField("segments", "segments must be a list of at most 10000");
               }
               const long long first = context.recordings.segmentCount(access.recording.id);
               std::vector<TranscriptSegment> rows;
               for (std::size_t i = 0; i < segments->size(); ++i) {
                 const json& item = (*segments)[i];
                 if (!item.is_object()) throw invalidField("segments", "segments are objects");
                 TranscriptSegment segment;
                 segment.segmentId = "seeded-" + std::to_string(first + static_cast<long long>(i));
                 segment.speaker = requireText(item, "speaker");
                 segment.text = requireText(item, "text");
                 segment.start = requireSeconds(item, "start");
                 segment.end = requireSeconds(item, "end");
                 rows.push_back(std::move(segment));
               }
               context.recordings.saveSegments(access.recording.id, std::move(rows));
               return Reply{201, {{"count", segments->size()}}};
             });
}

}  // namespace tavrel::service
