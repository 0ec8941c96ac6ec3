// The meeting page's header: the name, the state, the level meter and clock of a live meeting, and
// the controls the user may use now.
import { Button } from "@/ui/Button";
import { MeetingMenu } from "../actions/MeetingMenu";
import { formatClock } from "../stream/rowDisplay";
import { RecordingLevel } from "./RecordingLevel";
import type { MeetingTexts } from "./texts";
import type { MeetingSessionModel } from "./useMeetingSession";

export function SessionHeader({
  session,
  texts,
  onChanged,
}: {
  session: MeetingSessionModel;
  texts: MeetingTexts;
  /** The menu changed the meeting (renamed, shared, moved or deleted it). */
  onChanged(): void;
}) {
  const { meeting, flags, recorder, viewer, lifecycle } = session;
  const clock = flags.clock === "session" ? recorder.elapsedSeconds : viewer.elapsedSeconds;
  return (
    <header className="flex flex-wrap items-center gap-3">
      <h1 className="font-display text-title font-semibold">{meeting.name}</h1>
      <span role="status" className="rounded-control bg-surface-muted px-2 py-1 text-caption">
        {texts.states[flags.shownState]}
      </span>
      {flags.level && <RecordingLevel levels={recorder.audioLevels} />}
      {flags.clock !== null && clock !== null && (
        <span aria-label={texts.elapsed} className="tabular-nums text-muted">
          {formatClock(clock)}
        </span>
      )}
      <div className="ml-auto flex gap-2">
        {flags.startButton !== null && (
          <Button variant="primary" onClick={session.startOrResume}>
            {flags.startButton === "start" ? texts.start : texts.resume}
          </Button>
        )}
        {flags.pauseButton && <Button onClick={recorder.pause}>{texts.pause}</Button>}
        {flags.continueButton && (
          <Button variant="primary" onClick={() => void recorder.resume()}>
            {texts.resume}
          </Button>
        )}
        {flags.endButton && (
          <Button variant="danger" onClick={lifecycle.requestEnd}>
            {texts.end}
          </Button>
        )}
        <MeetingMenu
          meeting={meeting}
          live={flags.meetingLive}
          canManage={flags.manages}
          onChanged={onChanged}
        />
      </div>
    </header>
  );
}
