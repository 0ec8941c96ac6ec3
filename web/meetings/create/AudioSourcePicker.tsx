"use client";

// The audio a meeting records: the source (where shared audio can be captured at all) and the
// input device. The creation form and the takeover dialog both ask with it.
import { useCallback, useEffect, useId, useState } from "react";
import { useTexts } from "@/i18n/LanguageProvider";
import { isDesktopApp } from "@/lib/config";
import { Button } from "@/ui/Button";
import { SelectField } from "@/ui/FormControls";
import { hasDisplayCapture, type AudioSourceMode } from "../audio/captureMode";
import { listNamedAudioDevices, type AudioDevice } from "../audio/devices";
import { audioPickerTexts } from "./texts";

/** The chosen source and device; a device id of "" is the default input device. */
export type AudioChoice = {
  audioSourceMode: AudioSourceMode;
  audioInputDeviceId: string;
  audioInputDeviceLabel: string;
};

/** The input devices, listed once and again on request; null until the first list arrives. */
function useAudioDevices(): { devices: AudioDevice[] | null; failed: boolean; refresh(): void } {
  const [devices, setDevices] = useState<AudioDevice[] | null>(null);
  const [failed, setFailed] = useState(false);
  const refresh = useCallback(() => {
    listNamedAudioDevices().then(
      (listed) => {
        setDevices(listed);
        setFailed(false);
      },
      () => setFailed(true),
    );
  }, []);
  useEffect(refresh, [refresh]);
  return { devices, failed, refresh };
}

/** The source choice (only where shared audio exists) and the device list with its refresh. */
export function AudioSourcePicker({
  value,
  onChange,
}: {
  value: AudioChoice;
  onChange(choice: AudioChoice): void;
}) {
  const texts = useTexts(audioPickerTexts);
  const { devices, failed, refresh } = useAudioDevices();
  const deviceField = useId();
  const sourceName = useId();
  const [shareable] = useState(hasDisplayCapture);
  const [before, pickerLabel, after] = texts.desktopNote;

  const sources: Array<[AudioSourceMode, string, string | null]> = [
    ["input_only", texts.inputOnly, texts.inputOnlyNote],
    [
      "input_plus_shared",
      texts.inputPlusShared,
      isDesktopApp ? `${before}"${pickerLabel}"${after}` : null,
    ],
  ];

  return (
    <div className="flex flex-col gap-4">
      {shareable && (
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-1 text-body font-medium">{texts.audioSource}</legend>
          {sources.map(([mode, label, note]) => (
            <label key={mode} className="flex items-start gap-2">
              <input
                type="radio"
                name={sourceName}
                value={mode}
                checked={value.audioSourceMode === mode}
                onChange={() => onChange({ ...value, audioSourceMode: mode })}
                className="mt-1 accent-brand-600"
              />
              <span className="flex flex-col">
                <span>{label}</span>
                {note && <span className="text-caption text-muted">{note}</span>}
              </span>
            </label>
          ))}
        </fieldset>
      )}
      <div className="flex items-end gap-2">
        <div className="min-w-0 flex-1">
          <SelectField
            id={deviceField}
            label={texts.microphone}
            value={value.audioInputDeviceId}
            hint={failed ? texts.listFailed : undefined}
            onChange={(event) => {
              const device = devices?.find((d) => d.deviceId === event.target.value);
              onChange({
                ...value,
                audioInputDeviceId: device?.deviceId ?? "",
                audioInputDeviceLabel: device?.label ?? "",
              });
            }}
          >
            <option value="">{texts.defaultDevice}</option>
            {(devices ?? [])
              .filter((device) => device.deviceId !== "" && device.deviceId !== "default")
              .map((device) => (
                <option key={device.deviceId} value={device.deviceId}>
                  {device.label}
                </option>
              ))}
          </SelectField>
        </div>
        <Button onClick={refresh}>{texts.refresh}</Button>
      </div>
    </div>
  );
}
