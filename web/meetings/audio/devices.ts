// The audio inputs the user can choose from.
import { stopStream } from "./tracks";

/** One audio input device. */
export type AudioDevice = { deviceId: string; label: string };

function mediaDevicesOrNull(): MediaDevices | null {
  return globalThis.navigator?.mediaDevices ?? null;
}

async function audioInputs(): Promise<MediaDeviceInfo[]> {
  const media = mediaDevicesOrNull();
  if (typeof media?.enumerateDevices !== "function") {
    throw new Error("This browser cannot list audio input devices.");
  }
  return (await media.enumerateDevices()).filter((device) => device.kind === "audioinput");
}

function named(inputs: MediaDeviceInfo[]): AudioDevice[] {
  return inputs.map((device, index) => ({
    deviceId: device.deviceId,
    label: device.label || `Audio input ${index + 1}`,
  }));
}

/** The audio inputs in the order the web view lists them; unnamed ones get "Audio input <n>". */
export async function listAudioDevices(): Promise<AudioDevice[]> {
  return named(await audioInputs());
}

/**
 * The audio inputs with the names the system gives them. A web view names its inputs (and often
 * lists them at all) only once the page may capture audio, so while names are missing a short
 * microphone stream is opened, the inputs are listed while it runs, and it is stopped. Where the
 * web view refuses it, the unnamed list stands.
 */
export async function listNamedAudioDevices(): Promise<AudioDevice[]> {
  const inputs = await audioInputs();
  const media = mediaDevicesOrNull();
  const hidden = inputs.length === 0 || inputs.some((device) => device.label === "");
  if (!hidden || typeof media?.getUserMedia !== "function") return named(inputs);
  let stream: MediaStream;
  try {
    stream = await media.getUserMedia({ audio: true });
  } catch {
    return named(inputs);
  }
  try {
    return named(await audioInputs());
  } finally {
    stopStream(stream);
  }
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
