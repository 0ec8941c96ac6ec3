// The steps a live-meeting test or benchmark shares: a user's project with a new live meeting,
// the set-up a meeting that starts at once leaves behind, and a fake microphone.
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";

/** The service's recognition fixture: "we need to finish the report before the meeting on friday". */
export const speechFixture = fileURLToPath(
  new URL("../../../service/recognition/testdata/speech.wav", import.meta.url),
);

/** Makes a project with one new live meeting for `user`; resolves to { token, meeting }. */
export async function newLiveMeeting(service, user) {
  const token = await service.tokenFor(user);
  const project = await service.call("POST", "/api/v1/projects", { name: "Weekly" }, token);
  assert.equal(project.status, 201, JSON.stringify(project.body));
  const meeting = await service.call(
    "POST",
    "/api/v1/recordings",
    { project_id: project.body.id, name: "Planning", live_meeting: true, speech_languages: ["en"] },
    token,
  );
  assert.equal(meeting.status, 201, JSON.stringify(meeting.body));
  return { token, meeting: meeting.body };
}

/** Opens the meeting page of `meetingId` set up, as the creation form leaves it, to start at once. */
export async function openStartingMeeting(page, origin, meetingId) {
  await page.evaluate((id) => {
    localStorage.setItem(
      `tavrel.meetingSetup.${id}`,
      JSON.stringify({
        savedAt: Date.now(),
        autoStart: true,
        audioSourceMode: "input_only",
        speechLanguages: ["en"],
        enableTranslation: false,
        translationMode: "one_way",
        ttsEnabled: false,
      }),
    );
  }, meetingId);
  await page.goto(`${origin}/recordings/detail?id=${meetingId}`);
}

/** Chromium's flags for a fake microphone that plays `wav` once. */
export function fakeMicrophoneArgs(wav = speechFixture) {
  return [
    "--use-fake-ui-for-media-stream",
    "--use-fake-device-for-media-stream",
    `--use-file-for-fake-audio-capture=${wav}%noloop`,
    "--autoplay-policy=no-user-gesture-required",
  ];
}

/** Ends the running meeting on `page` through its end dialog, with no note and no guests. */
export async function endMeeting(page) {
  await page.getByRole("button", { name: "End meeting" }).first().click();
  const dialog = page.getByRole("dialog", { name: "End meeting" });
  await dialog.getByRole("button", { name: "End meeting" }).click();
}
