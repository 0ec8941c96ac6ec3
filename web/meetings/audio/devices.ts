// The audio inputs the user can choose from.

/** One audio input device. */
export type AudioDevice = { deviceId: string; label: string };

function mediaDevicesOrNull(): MediaDevices | null {
  return globalThis.navigator?.mediaDevices ?? null;
}

/** The audio inputs in the order the web view lists them; unnamed ones get "Audio input <n>". */
export async function listAudioDevices(): Promise<AudioDevice[]> {
  const media = mediaDevicesOrNull();
  if (typeof media?.enumerateDevices !== "function") {
    throw new Error("This browser cannot list audio input devices.");
  }
  const inputs = (await media.enumerateDevices()).filter((device) => device.kind === "audioinput");
  return inputs.map((device, index) => ({
    deviceId: device.deviceId,
    label: device.label || `Audio input ${index + 1}`,
  }));
}

/** False only when the web view can list its devices and lists no audio input at all. */
export async function mayHaveAudioInput(): Promise<boolean> {
  const media = mediaDevicesOrNull();
  if (typeof media?.enumerateDevices !== "function") return true;
  try {
    const devices = await media.enumerateDevices();
    return devices.some((device) => device.kind === "audioinput");
  } catch {
    // Unknown: keep the browser's own error rather than guessing another.
    return true;
  }
}
