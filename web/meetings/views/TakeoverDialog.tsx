// Asks whether a meeting recorded on another device or tab moves to this one, and with which audio.
import { Button } from "@/ui/Button";
import { ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import { AudioSourcePicker, type AudioChoice } from "../create/AudioSourcePicker";
import type { MeetingTexts } from "./texts";

/**
 * `onMove` runs the takeover with the audio the page holds (`audio`, changed through
 * `onAudioChange` as the user picks); the dialog shows it running until it settles.
 */
export function TakeoverDialog({
  texts,
  audio,
  onAudioChange,
  onMove,
  onStay,
}: {
  texts: MeetingTexts["takeover"];
  audio: AudioChoice;
  onAudioChange(choice: AudioChoice): void;
  onMove(): Promise<void>;
  onStay(): void;
}) {
  const { busy: moving, run: move } = useAction(onMove);
  return (
    <ModalDialog title={texts.title} onClose={onStay} closeLabel={texts.close}>
      <p className="mb-4">{texts.body}</p>
      <div className="mb-6">
        <AudioSourcePicker value={audio} onChange={onAudioChange} />
      </div>
      <div className="flex justify-end gap-2">
        <Button onClick={onStay} disabled={moving}>
          {texts.dontMove}
        </Button>
        <Button variant="primary" onClick={() => void move()} disabled={moving}>
          {moving ? texts.moving : texts.move}
        </Button>
      </div>
    </ModalDialog>
  );
}
