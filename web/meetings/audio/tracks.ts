// Small checks on media streams and tracks shared by the capture modules.

/** The stream's first live audio track, or null. */
export function liveAudioTrack(stream: MediaStream | null | undefined): MediaStreamTrack | null {
  return stream?.getAudioTracks().find((track) => track.readyState === "live") ?? null;
}

/** Whether the track gives audio now: live, enabled and not muted. */
export function isUsableTrack(track: MediaStreamTrack | null | undefined): boolean {
  return !!track && track.readyState === "live" && track.enabled && !track.muted;
}

/** Stops every track of the stream (audio and video). */
export function stopStream(stream: MediaStream | null | undefined): void {
  for (const track of stream?.getTracks() ?? []) track.stop();
}
