// The steps a live-meeting test or benchmark shares: a user's project with a new live meeting,
// signing in on the app's page, and the set-up a meeting that starts at once leaves behind.
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";

/** The service's recognition fixture: "we need to finish the report before the meeting on friday". */
export const speechFixture = fileURLToPath(
  new URL("../../../service/recognition/testdata/speech.wav", import.meta.url),
);

/** Makes a project with one new live meeting for `user`; resolves to { token, meeting }. */
export async function newLiveMeeting(service, user) {
  const token = (await service.call("POST", "/api/v1/auth/login", user)).body.access_token;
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

/** Signs `user` in on the sign-in page of the site at `origin`. */
export async function signIn(page, origin, user) {
  await page.goto(`${origin}/auth/login`);
  await page.evaluate(() => localStorage.setItem("tavrel.releaseNotes.seen", "1.0.9"));
  await page.getByLabel("Email address").fill(user.email);
  await page.getByLabel("Password").fill(user.password);
  await page.getByLabel("Password").press("Enter");
  await page.waitForURL(`${origin}/dashboard`);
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
