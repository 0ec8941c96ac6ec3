// A finished meeting with a long stored transcript, made through the local service's seeding call
// (served because the tests start it with --allow-transcript-seeding).
import assert from "node:assert/strict";

/** Segment `sequence` as the seeding call takes it: speakers in turn, two seconds apart. */
export function seededSegment(sequence, speakers = ["Speaker 1", "Speaker 2", "Speaker 3"]) {
  return {
    speaker: speakers[sequence % speakers.length],
    text: `Line ${sequence} of the planning discussion`,
    start: sequence * 2,
    end: sequence * 2 + 1.5,
  };
}

/**
 * Makes a project of `user` with a meeting holding `count` final segments, ended; resolves to
 * { token, meeting }.
 */
export async function finishedMeeting(service, user, count, name = "Quarterly review") {
  const token = await service.tokenFor(user);
  const project = await service.call("POST", "/api/v1/projects", { name: "Reviews" }, token);
  assert.equal(project.status, 201, JSON.stringify(project.body));
  const created = await service.call(
    "POST",
    "/api/v1/recordings",
    { project_id: project.body.id, name, speech_languages: ["en"] },
    token,
  );
  assert.equal(created.status, 201, JSON.stringify(created.body));
  const id = created.body.id;
  const BATCH = 1000;
  for (let first = 0; first < count; first += BATCH) {
    const segments = Array.from({ length: Math.min(BATCH, count - first) }, (_, i) =>
      seededSegment(first + i),
    );
    const seeded = await service.call(
      "POST",
      `/api/v1/recordings/${id}/transcript-segments/seed`,
      { segments },
      token,
    );
    assert.equal(seeded.status, 201, JSON.stringify(seeded.body));
  }
  const ended = await service.call("POST", `/api/v1/recordings/${id}/force-end`, undefined, token);
  assert.equal(ended.status, 200, JSON.stringify(ended.body));
  return { token, meeting: ended.body };
}
