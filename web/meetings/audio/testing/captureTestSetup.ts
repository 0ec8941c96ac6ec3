// What the capture tests share: fresh fake media for every test, the capture's newest processor,
// and a failure read as the user would meet it (name, message and error code).
import { afterEach, beforeEach, vi } from "vitest";
import type { AudioPathGate } from "../audioPath";
import type { AudioCapture } from "../capture";
import { captureErrorCode } from "../captureErrors";
import {
  FakeProcessor,
  fakeContextOf,
  installFakeMedia,
  type FakeMediaDevices,
  type InstalledMedia,
} from "./fakeMedia";

/** The media installed for the running test. */
export type MediaPerTest = {
  readonly media: FakeMediaDevices;
  readonly audioSession: InstalledMedia["audioSession"];
  /** Takes the fakes away inside a test, as a web view without media would be. */
  restore(): void;
  /** Installs them again, leaving out what `without` names. */
  reinstall(without?: Parameters<typeof installFakeMedia>[0]): void;
};

/** Installs fake media before each test of the file, removes them and any fake timers after. */
export function fakeMediaEachTest(): MediaPerTest {
  let installed: InstalledMedia | null = null;
  const current = () => {
    if (!installed) throw new Error("The fake media are used outside a test.");
    return installed;
  };
  const restore = () => {
    installed?.restore();
    installed = null;
  };
  beforeEach(() => {
    installed = installFakeMedia();
  });
  afterEach(() => {
    restore();
    vi.useRealTimers();
  });
  return {
    get media() {
      return current().media;
    },
    get audioSession() {
      return current().audioSession;
    },
    restore,
    reinstall(without = []) {
      restore();
      installed = installFakeMedia(without);
    },
  };
}

/** A capture error as the user meets it. */
export type CaptureFailure = { name: string; message: string; code: number | null };

/** The name, message and error code of `error`. */
export function describeFailure(error: unknown): CaptureFailure {
  const { name, message } = error as Error;
  return { name, message, code: captureErrorCode(error) };
}

/** How `promise` fails; a promise that resolves reads as the error "resolved". */
export async function failure(promise: Promise<unknown>): Promise<CaptureFailure> {
  return describeFailure(
    await promise.then(
      () => new Error("resolved"),
      (error: unknown) => error,
    ),
  );
}

/** The processor the capture's context made last: the one the audio path reads. */
export function newestProcessor(capture: AudioCapture): FakeProcessor {
  return fakeContextOf(capture.audioContext).nodesOf(FakeProcessor).at(-1)!;
}

/** A block of samples whose values change with `seed`, so that no two count as a stall. */
export function audioBlock(seed: number, length = 4096): Float32Array {
  return Float32Array.from({ length }, (_, i) => Math.sin(i / 7 + seed) * 0.4);
}

/** A gate that lets audio through, but for the checks `overrides` answer. */
export function openGate(overrides: Partial<AudioPathGate> = {}): AudioPathGate {
  return {
    paused: () => false,
    socketOpen: () => true,
    providerReconnecting: () => false,
    microphoneUnavailable: () => false,
    ...overrides,
  };
}
