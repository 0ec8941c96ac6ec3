import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { fakeMediaEachTest } from "../audio/testing/captureTestSetup";
import { AudioSourcePicker, type AudioChoice } from "./AudioSourcePicker";

const media = fakeMediaEachTest();
const chosen: AudioChoice[] = [];

function Picker() {
  const [value, setValue] = useState<AudioChoice>({
    audioSourceMode: "input_only",
    audioInputDeviceId: "",
    audioInputDeviceLabel: "",
  });
  return (
    <AudioSourcePicker
      value={value}
      onChange={(choice) => {
        chosen.push(choice);
        setValue(choice);
      }}
    />
  );
}

async function mount() {
  chosen.length = 0;
  render(
    <LanguageProvider>
      <Picker />
    </LanguageProvider>,
  );
  await act(async () => {});
}

const deviceNames = () =>
  [...(screen.getByLabelText("Input device (microphone)") as HTMLSelectElement).options].map(
    (option) => option.textContent,
  );

describe("audio source picker", () => {
  // Proves the source is offered only where shared audio can be captured, with the desktop note.
  it.each<[string, boolean]>([
    ["with display capture", true],
    ["without display capture", false],
  ])("%s offers the source choice: %s", async (_name, shareable) => {
    if (!shareable) media.reinstall(["getDisplayMedia"]);
    await mount();
    expect(screen.queryByRole("group", { name: "Audio source" }) !== null).toBe(shareable);
    if (!shareable) return;
    expect(
      screen.getByText(
        "Use a microphone or virtual input such as Stereo Mix, VB-CABLE, or VoiceMeeter.",
      ),
    ).toBeTruthy();
    expect(
      screen.getByText(
        'When it starts, pick any window or screen, then turn on "Share with system audio" before clicking Share. The app records everything your speakers play (Meet, Zalo, Discord...) with the microphone.',
      ),
    ).toBeTruthy();
    fireEvent.click(
      screen.getByRole("radio", { name: /Input device \+ shared tab\/system audio/ }),
    );
    expect(chosen.at(-1)?.audioSourceMode).toBe("input_plus_shared");
  });

  // Proves a web view that hides its inputs until the page may capture still gets them named: the
  // picker asks for a short capture and lists the system's sources, not only the default.
  it("names the system's sources that the web view hides before a grant", async () => {
    media.media.devices = [{ kind: "audioinput", deviceId: "", label: "" }];
    media.media.namesDevicesWhileCapturing([
      { kind: "audioinput", deviceId: "default", label: "Default" },
      { kind: "audioinput", deviceId: "pulse-1", label: "Monitor of Built-in Audio" },
      { kind: "audioinput", deviceId: "pulse-2", label: "USB Headset Mono" },
    ]);
    await mount();
    expect(deviceNames()).toEqual([
      "Default input device",
      "Monitor of Built-in Audio",
      "USB Headset Mono",
    ]);
    expect(media.media.openedStreams[0]!.tracks[0]!.readyState).toBe("ended");
  });

  it("lists the devices after the default one and lists them again on request", async () => {
    media.media.devices = [{ kind: "audioinput", deviceId: "mic-1", label: "" }];
    await mount();
    expect(deviceNames()).toEqual(["Default input device", "Audio input 1"]);
    media.media.devices.push({ kind: "audioinput", deviceId: "mic-2", label: "USB Mic" });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Refresh devices" })));
    expect(deviceNames()).toEqual(["Default input device", "Audio input 1", "USB Mic"]);
    fireEvent.change(screen.getByLabelText("Input device (microphone)"), {
      target: { value: "mic-2" },
    });
    expect(chosen.at(-1)).toEqual({
      audioSourceMode: "input_only",
      audioInputDeviceId: "mic-2",
      audioInputDeviceLabel: "USB Mic",
    });
  });

  it("says so when the devices cannot be listed", async () => {
    media.reinstall(["enumerateDevices"]);
    await mount();
    expect(screen.getByText("This browser cannot list audio input devices.")).toBeTruthy();
    expect(deviceNames()).toEqual(["Default input device"]);
  });
});
