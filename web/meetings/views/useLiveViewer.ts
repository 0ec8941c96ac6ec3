// Follows a live meeting that this tab does not run, over the viewer socket: its transcript, the
// notes added during it, the host's pauses and resumes, its running time, the owner's summary
// updates and its end.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorDetailCode, errorStatus } from "@/api/errors";
import type { Meeting, MeetingNote } from "@/api/meetingDetail";
import { fetchRecordingStatus } from "@/api/recordingSession";
import type { TranscriptSegment } from "@/api/speech";
import { streamToken } from "../recording/streamToken";
import { hostNote, RESUMED_NOTE_MS, shownDuration, type HostNote } from "../stream/hostState";
import {
  ViewerSocket,
  type AccessDecision,
  type ViewerSocketOptions,
} from "../stream/viewerSocket";
import type { PublishedSummary } from "../summary/useMeetingSummary";
import {
  accessAfterRefusal,
  endedMeetingFields,
  mergeNotes,
  noteFromFrame,
  noteFromLive,
  summaryFromFrame,
  type ViewerRefusal,
} from "./liveViewerRules";

/** How the viewer reaches the speech server and the backend; tests hand in fakes. */
export type ViewerConnection = Pick<
  ViewerSocketOptions,
  "getToken" | "checkAccess" | "urls" | "createSocket"
>;

export type LiveViewerOptions = {
  recordingId: string;
  /** Follow the meeting now; turning false closes the socket. */
  follow: boolean;
  /** The user watches anonymously. */
  observe: boolean;
  /** A scheduled meeting shows no pause note. */
  scheduled: boolean;
  /** The owner published a new summary. */
  onSummary(summary: PublishedSummary): void;
  /** The meeting ended: the page's copy of it changes so. */
  onEnded(fields: Partial<Meeting>): void;
  /** A scheduled meeting started: the page's copy becomes a live one. */
  onStarted(): void;
  /** The server will not let this user follow the meeting; the socket stops trying. */
  onRefused(refusal: ViewerRefusal): void;
  connection?: Partial<ViewerConnection>;
};

export type LiveViewer = {
  /** The live rows, finals then partials; null when the page does not show a followed meeting. */
  rows: TranscriptSegment[] | null;
  /** Notes of the meeting as the socket reported them. */
  notes: MeetingNote[];
  hostNote: HostNote;
  /** The meeting's running time as the host reports it, counting up while recording. */
  elapsedSeconds: number | null;
  /** Whether the host's socket is connected, once the server said. */
  ownerConnected: boolean | null;
  /** Adds a note through the socket; says whether it was sent. */
  sendNote(content: string, elapsedSeconds: number): boolean;
};

async function checkRecordingAccess(recordingId: string): Promise<AccessDecision> {
  try {
    await fetchRecordingStatus(recordingId);
    return accessAfterRefusal(null, null);
  } catch (error) {
    return accessAfterRefusal(errorStatus(error), errorDetailCode(error));
  }
}

type Host = { state: string; duration: number | null; reportedAt: number };

const isNote = (note: MeetingNote | null): note is MeetingNote => note !== null;

export function useLiveViewer(options: LiveViewerOptions): LiveViewer {
  const { recordingId, follow, observe } = options;
  const [rows, setRows] = useState<TranscriptSegment[] | null>(null);
  const [notes, setNotes] = useState<MeetingNote[]>([]);
  const [host, setHost] = useState<Host | null>(null);
  const [note, setNote] = useState<HostNote>(null);
  const [now, setNow] = useState(() => Date.now());
  const [ownerConnected, setOwnerConnected] = useState<boolean | null>(null);
  const socket = useRef<ViewerSocket | null>(null);
  // Socket events read the page's latest callbacks from here.
  const latest = useRef(options);
  latest.current = options;

  useEffect(() => {
    if (!follow) return;
    setRows([]);
    setNotes([]);
    setHost(null);
    setNote(null);
    setOwnerConnected(null);
    let previousState: string | null = null;
    let resumedTimer: ReturnType<typeof setTimeout> | undefined;
    let ended = false;
    const viewer = new ViewerSocket({
      recordingId,
      observe,
      getToken: streamToken,
      checkAccess: () => checkRecordingAccess(recordingId),
      ...latest.current.connection,
      onReady: (snapshot) => setNotes(snapshot.notes.map(noteFromLive).filter(isNote)),
      onTranscript: ({ finals, partials }) => setRows([...finals, ...partials]),
      onHostState: ({ state, duration }) => {
        setHost((current) => ({
          state,
          duration: duration ?? current?.duration ?? null,
          reportedAt: Date.now(),
        }));
        setNow(Date.now());
        // Repeated reports of the same state leave the note as it is.
        if (state === previousState) return;
        const shown = hostNote(previousState, state, latest.current.scheduled);
        previousState = state;
        clearTimeout(resumedTimer);
        setNote(shown);
        if (shown === "resumed") resumedTimer = setTimeout(() => setNote(null), RESUMED_NOTE_MS);
      },
      onDone: (frame) => {
        ended = true;
        setHost(null);
        setNote(null);
        latest.current.onEnded(endedMeetingFields(frame));
      },
      onOwnerPresence: setOwnerConnected,
      onScheduledStarted: () => latest.current.onStarted(),
      onBlocked: () => latest.current.onRefused("blocked"),
      onObserveForbidden: () => latest.current.onRefused("observeForbidden"),
      onRoomEvent: (frame) => {
        const created = noteFromFrame(frame);
        if (created !== null) setNotes((current) => mergeNotes(current, [created]));
        const summary = summaryFromFrame(frame);
        if (summary !== null) latest.current.onSummary(summary);
      },
    });
    socket.current = viewer;
    viewer.start();
    return () => {
      clearTimeout(resumedTimer);
      socket.current = null;
      void viewer.close();
      // An ended meeting keeps its rows until the page shows the stored ones.
      if (!ended) setRows(null);
      setHost(null);
      setNote(null);
      setOwnerConnected(null);
    };
  }, [follow, recordingId, observe]);

  const recording = host?.state === "recording";
  useEffect(() => {
    if (!recording) return;
    const ticker = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(ticker);
  }, [recording]);

  const sendNote = useCallback(
    (content: string, elapsedSeconds: number) =>
      socket.current?.send({ type: "note_create", content, elapsed_seconds: elapsedSeconds }) ??
      false,
    [],
  );

  return {
    rows,
    notes,
    hostNote: note,
    elapsedSeconds:
      host === null || host.duration === null
        ? null
        : shownDuration(host.duration, host.reportedAt, now, host.state),
    ownerConnected,
    sendNote,
  };
}
