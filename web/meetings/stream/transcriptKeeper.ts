// One session's transcript between frames: applies the merge rules, drops a partial that has not
// changed for 30 seconds (the server may never finish it), and tells its owner about each change.
import type { LiveTranscript, ServerFrame, TranscriptSegment } from "@/api/speech";
import { emptyTranscript, mergeFrame, type SegmentContext } from "./segments";

/** How long a partial list may stay unchanged before it is dropped. */
export const PARTIAL_LIFETIME_MS = 30_000;

export class TranscriptKeeper {
  private state: LiveTranscript = emptyTranscript();
  private partialTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly onChange: (transcript: LiveTranscript) => void) {}

  get current(): LiveTranscript {
    return this.state;
  }

  /** Applies a transcript frame; returns the segment it carried, if any. */
  apply(frame: ServerFrame, context: SegmentContext): TranscriptSegment | null {
    const { transcript, segment } = mergeFrame(this.state, frame, context);
    this.set(transcript);
    return segment;
  }

  /** Replaces the finals (a ready frame) and clears the partials. */
  replaceFinals(finals: TranscriptSegment[]): void {
    this.set({ finals, partials: [] });
  }

  /** Clears the partials. */
  clearPartials(): void {
    if (this.state.partials.length > 0) this.set({ finals: this.state.finals, partials: [] });
  }

  /** Stops the partial timer. */
  dispose(): void {
    this.stopTimer();
  }

  private set(next: LiveTranscript): void {
    if (next === this.state) return;
    const partialsChanged = next.partials !== this.state.partials;
    this.state = next;
    if (partialsChanged) {
      this.stopTimer();
      if (next.partials.length > 0) {
        this.partialTimer = setTimeout(() => {
          this.partialTimer = null;
          this.clearPartials();
        }, PARTIAL_LIFETIME_MS);
      }
    }
    this.onChange(next);
  }

  private stopTimer(): void {
    if (this.partialTimer !== null) clearTimeout(this.partialTimer);
    this.partialTimer = null;
  }
}
