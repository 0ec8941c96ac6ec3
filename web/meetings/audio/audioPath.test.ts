import { describe, expect, it, vi } from "vitest";
import { AudioPath, type AudioPathGate } from "./audioPath";
import { openAudioCapture } from "./capture";
import type { AudioSourceMode } from "./captureMode";
import {
  audioBlock,
  fakeMediaEachTest,
  newestProcessor,
  openGate,
} from "./testing/captureTestSetup";
import { FakeAudioContext, fakeContextOf } from "./testing/fakeMedia";

const installed = fakeMediaEachTest();

type Gate = { [K in keyof AudioPathGate]: boolean };

/** A capture on fake devices with a path on it, and what the path sent. */
async function pathFixture(mode: AudioSourceMode = "input_only", rate = 48_000) {
  FakeAudioContext.nextSampleRate = rate;
  const capture = await openAudioCapture({ mode });
  const gate: Gate = {
    paused: false,
    socketOpen: true,
    providerReconnecting: false,
    microphoneUnavailable: false,
  };
  const sent: Int16Array[] = [];
  const blocks: Float32Array[] = [];
  const path = new AudioPath({
    capture,
    gate: {
      paused: () => gate.paused,
      socketOpen: () => gate.socketOpen,
      providerReconnecting: () => gate.providerReconnecting,
      microphoneUnavailable: () => gate.microphoneUnavailable,
    },
    send: (data) => sent.push(new Int16Array(data)),
    onAudioBlock: (block) => blocks.push(block),
  });
  path.start();
  return { capture, gate, sent, blocks, path, processor: () => newestProcessor(capture) };
}

const lengths = (sent: Int16Array[]) => sent.map((frame) => frame.length);

describe("audio path", () => {
  // Proves 48 kHz blocks of 1365 samples leave as exact 960-sample frames, the rest waiting.
  it("cuts exact frames from 48 kHz blocks", async () => {
    const { sent, path, processor } = await pathFixture();
    processor().deliver(audioBlock(1));
    expect(lengths(sent)).toEqual([960]);
    expect(path.queuedSamples).toBe(405);
    processor().deliver(audioBlock(2));
    processor().deliver(audioBlock(3));
    expect(lengths(sent)).toEqual([960, 960, 960, 960]);
    expect(path.queuedSamples).toBe(3 * 1365 - 4 * 960);
    expect(path.socketStats).toEqual({ frames: 4, bytes: 4 * 1920 });
  });

  // Proves the bytes are 16-bit little-endian samples converted from the resampled block.
  it("sends little-endian 16-bit samples", async () => {
    const sentBytes: Uint8Array[] = [];
    const capture = await openAudioCapture({ mode: "input_only" });
    const path = new AudioPath({
      capture,
      gate: openGate(),
      send: (data) => sentBytes.push(new Uint8Array(data)),
      chunkIntervalMs: 10,
    });
    path.start();
    newestProcessor(capture).deliver(new Float32Array(480).fill(0.5), 16_000);
    expect(sentBytes).toHaveLength(3);
    expect(Array.from(sentBytes[0]!.slice(0, 4))).toEqual([0xff, 0x3f, 0xff, 0x3f]);
    expect(sentBytes[0]).toHaveLength(320);
  });

  // Proves the processor's output is silenced on every callback.
  it("zeroes the output", async () => {
    const { processor } = await pathFixture();
    processor().deliver(audioBlock(1));
    expect(processor().lastOutput.every((sample) => sample === 0)).toBe(true);
  });

  // Proves what each gate does with a block: dropped, held, or ignored before counting in.
  it.each([
    // gate field, mode, queued after one block, sent, diagnostics saw it
    ["paused", "input_only", 0, 0, true],
    ["socketOpen", "input_only", 0, 0, true],
    ["providerReconnecting", "input_only", 1365, 0, true],
    ["microphoneUnavailable", "input_only", 0, 0, false],
    ["microphoneUnavailable", "input_plus_shared", 405, 1, true],
  ] as const)("%s in %s", async (field, mode, queued, frames, seen) => {
    const fixture = await pathFixture(mode);
    fixture.gate[field] = field === "socketOpen" ? false : true;
    fixture.processor().deliver(audioBlock(1));
    expect(fixture.path.framesProcessed).toBe(1);
    expect(fixture.path.queuedSamples).toBe(queued);
    expect(fixture.sent).toHaveLength(frames);
    expect(fixture.blocks).toHaveLength(seen ? 1 : 0);
  });

  // Proves audio held while the provider reconnects goes out as one message, then frames resume.
  it("holds audio while the provider reconnects and sends it at once", async () => {
    const { gate, sent, path, processor } = await pathFixture();
    gate.providerReconnecting = true;
    for (let i = 0; i < 5; i += 1) processor().deliver(audioBlock(i));
    expect(sent).toHaveLength(0);
    gate.providerReconnecting = false;
    expect(path.flush()).toBe(true);
    expect(lengths(sent)).toEqual([5 * 1365]);
    expect(path.flush()).toBe(false);
    processor().deliver(audioBlock(9));
    expect(lengths(sent)).toEqual([5 * 1365, 960]);
    expect(path.socketStats).toEqual({ frames: 2, bytes: (5 * 1365 + 960) * 2 });
  });

  // Proves the held audio is bounded to the last 60 seconds.
  it("keeps at most 60 seconds while the provider reconnects", async () => {
    const { gate, path, processor } = await pathFixture();
    gate.providerReconnecting = true;
    for (let i = 0; i < 800; i += 1) processor().deliver(audioBlock(i));
    expect(path.queuedSamples).toBe(960_000);
  });

  // Proves the counts start again with a new socket.
  it("counts per socket", async () => {
    const { path, processor } = await pathFixture();
    processor().deliver(audioBlock(1));
    path.socketChanged();
    expect(path.socketStats).toEqual({ frames: 0, bytes: 0 });
    processor().deliver(audioBlock(2));
    expect(path.socketStats).toEqual({ frames: 1, bytes: 1920 });
  });

  // Proves a stuck input stops sending after eight repeats and sending resumes with new audio.
  it("drops a stuck input until the audio changes", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { sent, path, processor } = await pathFixture("input_only", 16_000);
    const stuck = audioBlock(1, 960);
    for (let i = 0; i < 12; i += 1) processor().deliver(stuck);
    // The first block and seven repeats; the eighth repeat on are held.
    expect(sent).toHaveLength(8);
    processor().deliver(audioBlock(2, 960));
    expect(sent).toHaveLength(9);
    expect(path.framesProcessed).toBe(13);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(String(warn.mock.calls[0]![0])).toContain("[Tavrel audio-stall]");
    warn.mockRestore();
  });

  // Proves a source change empties the queue and ignores exactly the next callback.
  it("skips one callback and clears the queue after a change", async () => {
    const { sent, blocks, path, processor } = await pathFixture();
    processor().deliver(audioBlock(1));
    path.sourceChanged();
    expect(path.queuedSamples).toBe(0);
    processor().deliver(audioBlock(2));
    expect(sent).toHaveLength(1);
    expect(blocks).toHaveLength(1);
    processor().deliver(audioBlock(3));
    expect(sent).toHaveLength(2);
    expect(path.framesProcessed).toBe(3);
  });

  // Proves a replaced processor's late callbacks are ignored entirely.
  it("ignores callbacks of a replaced processor", async () => {
    const { sent, path, processor } = await pathFixture();
    const old = processor();
    path.replaceProcessor();
    expect(processor()).not.toBe(old);
    old.deliver(audioBlock(1));
    expect(path.framesProcessed).toBe(0);
    processor().deliver(audioBlock(2));
    expect(sent).toHaveLength(1);
  });

  // Proves the path moves to a new capture's context and stops listening to the old one.
  it("switches to another capture", async () => {
    const { capture, sent, path } = await pathFixture();
    const oldProcessor = newestProcessor(capture);
    const next = await openAudioCapture({ mode: "input_plus_shared" });
    path.switchCapture(next);
    oldProcessor.deliver(audioBlock(1));
    newestProcessor(next).deliver(audioBlock(2));
    expect(sent).toHaveLength(0);
    newestProcessor(next).deliver(audioBlock(3));
    expect(sent).toHaveLength(1);
    const source = fakeContextOf(next.audioContext).nodes.find(
      (node) => "mediaStream" in node && node.mediaStream === (next.stream as unknown),
    );
    expect(source?.feeds(newestProcessor(next))).toBe(true);
  });

  // Proves stop disconnects the processor and forgets queued audio.
  it("stops", async () => {
    const { gate, path, processor } = await pathFixture();
    gate.providerReconnecting = true;
    processor().deliver(audioBlock(1));
    const last = processor();
    path.stop();
    expect(path.queuedSamples).toBe(0);
    expect(last.onaudioprocess).toBeNull();
    expect(last.outputs).toHaveLength(0);
  });
});
