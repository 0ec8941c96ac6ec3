import { describe, expect, it } from "vitest";
import { fakeMediaEachTest } from "./testing/captureTestSetup";
import type { FakeMediaDevices } from "./testing/fakeMedia";
import { listNamedAudioDevices } from "./devices";

const installed = fakeMediaEachTest();

type Inputs = FakeMediaDevices["devices"];
const sources: Inputs = [
  { kind: "audioinput", deviceId: "default", label: "Default" },
  { kind: "audioinput", deviceId: "pulse-1", label: "Monitor of Built-in Audio" },
  { kind: "audioinput", deviceId: "pulse-2", label: "USB Headset Mono" },
];
const hidden = sources.map((input) => ({ ...input, label: "" }));
const names = sources.map((input) => input.label);
const unnamed = ["Audio input 1", "Audio input 2", "Audio input 3"];

describe("naming the audio inputs", () => {
  // Proves the names come from a short capture that is stopped again, and that a refusal keeps
  // the unnamed list.
  it.each<[string, Inputs, boolean, string[]]>([
    ["names hidden until a grant", hidden, true, names],
    ["nothing listed until a grant", [], true, names],
    ["a refused capture", hidden, false, unnamed],
  ])("%s", async (_name, listedBefore, grant, labels) => {
    const media = installed.media;
    media.devices = listedBefore;
    if (!grant) media.onUserMedia = () => Promise.reject(new DOMException("no", "NotAllowedError"));
    media.namesDevicesWhileCapturing(sources);
    const devices = await listNamedAudioDevices();
    expect(devices.map((device) => device.label)).toEqual(labels);
    expect(media.userMediaRequests).toEqual([{ audio: true }]);
    const tracks = media.openedStreams.flatMap((stream) => stream.tracks);
    expect(tracks.map((track) => track.readyState)).toEqual(grant ? ["ended"] : []);
  });

  it("opens no capture when the inputs are named already", async () => {
    installed.media.devices = sources;
    expect((await listNamedAudioDevices()).map((device) => device.label)).toEqual(names);
    expect(installed.media.userMediaRequests).toEqual([]);
  });

  it("keeps the unnamed list in a web view that cannot capture", async () => {
    installed.reinstall(["getUserMedia"]);
    installed.media.devices = hidden;
    expect((await listNamedAudioDevices()).map((device) => device.label)).toEqual(unnamed);
  });
});
