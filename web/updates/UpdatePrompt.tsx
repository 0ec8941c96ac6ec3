"use client";

import { Download, Loader2 } from "lucide-react";
import { useCallback, useEffect, useId, useReducer, useRef, useState } from "react";
import { isDesktopApp } from "@/lib/config";
import { useTexts } from "@/i18n/LanguageProvider";
import { useModalLayer } from "@/ui/useModalLayer";
import { pageCheckSchedule } from "./checkSchedule";
import { readPostponedVersion, writePostponedVersion } from "./postponedVersion";
import {
  canPostpone,
  initialPromptState,
  isCountingDown,
  isOffered,
  promptReducer,
  shouldRestartByItself,
} from "./promptState";
import { updateTexts } from "./texts";
import { callUpdateApi } from "./updateApi";
import { updateDefaults } from "./updateDefaults";
import { onUpdateReady } from "./updateReadyEvents";
import { buttonClass } from "@/ui/Button";

/** Properties of the update dialog. */
export type UpdatePromptProps = {
  /** Whether the user is in a meeting: nothing is offered and no check runs meanwhile. */
  inMeeting: boolean;
};

/** The dialog that offers a downloaded release and restarts into it; one per page. */
export function UpdatePrompt({ inMeeting }: UpdatePromptProps) {
  return isDesktopApp ? <UpdateDialog inMeeting={inMeeting} /> : null;
}

function UpdateDialog({ inMeeting }: UpdatePromptProps) {
  const texts = useTexts(updateTexts);
  const [state, dispatch] = useReducer(promptReducer, inMeeting, (meeting) =>
    initialPromptState(meeting, readPostponedVersion()),
  );
  const [packageManaged, setPackageManaged] = useState(false);
  const titleId = useId();
  const updateNowRef = useRef<HTMLButtonElement>(null);

  useEffect(() => dispatch({ type: "meetingChanged", inMeeting }), [inMeeting]);

  // The state on mount and again whenever a ready release is announced; failures are silent.
  useEffect(() => {
    let mounted = true;
    const read = () =>
      callUpdateApi("state").then(
        (reply) => {
          if (!mounted) return;
          setPackageManaged(reply.packageManaged);
          dispatch({
            type: "stateReceived",
            state: reply,
            postponedVersion: readPostponedVersion(),
          });
        },
        () => undefined,
      );
    void read();
    const stop = onUpdateReady(read);
    return () => {
      mounted = false;
      stop();
    };
  }, []);

  // Automatic checks follow the page's schedule and pause during meetings; the package manager
  // updates a package's installation, so none runs there.
  useEffect(() => {
    if (inMeeting || packageManaged) return;
    let mounted = true;
    const checkWhenDue = () => {
      if (!pageCheckSchedule.takeDue(Date.now())) return;
      callUpdateApi("check").then(
        (reply) =>
          mounted &&
          dispatch({
            type: "checkReceived",
            ready: reply.ready,
            postponedVersion: readPostponedVersion(),
          }),
        () => undefined,
      );
    };
    checkWhenDue();
    const timer = window.setInterval(checkWhenDue, updateDefaults.scheduleTickMs);
    return () => {
      mounted = false;
      window.clearInterval(timer);
    };
  }, [inMeeting, packageManaged]);

  const countingDown = isCountingDown(state);
  useEffect(() => {
    if (!countingDown) return;
    const timer = window.setInterval(() => dispatch({ type: "tick" }), 1000);
    return () => window.clearInterval(timer);
  }, [countingDown]);

  const restart = useCallback(() => {
    dispatch({ type: "restartStarted" });
    // On success the host quits and restarts into the new version; this page ends with it.
    callUpdateApi("restart").catch(() => dispatch({ type: "restartFailed" }));
  }, []);

  const restartByItself = shouldRestartByItself(state);
  useEffect(() => {
    if (restartByItself) restart();
  }, [restartByItself, restart]);

  const postpone = useCallback(() => {
    if (!canPostpone(state)) return;
    writePostponedVersion(state.ready!.version);
    dispatch({ type: "postponed" });
  }, [state]);

  const open = isOffered(state);
  const panelRef = useRef<HTMLDivElement>(null);
  // Escape postpones, and only while no other dialog stands above this one.
  const isTop = useModalLayer(open, panelRef, postpone);
  useEffect(() => {
    if (isTop) updateNowRef.current?.focus();
  }, [isTop]);

  if (!open) return null;
  const release = state.ready!;
  return (
    // Below the desktop title bar (the separate bar or the header that serves as one).
    <div
      hidden={!isTop}
      className="fixed inset-x-0 top-titlebar bottom-0 z-40 flex items-center justify-center p-4"
    >
      <div
        className="absolute inset-0 bg-black/50"
        aria-hidden="true"
        data-testid="update-backdrop"
        onClick={postpone}
      />
      <div
        ref={panelRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="no-drag relative flex w-full max-w-md flex-col items-center gap-3 rounded-dialog border border-border bg-surface p-6 text-center shadow-2xl"
      >
        <span className="flex size-12 items-center justify-center rounded-full bg-brand-50 text-brand-600 dark:bg-brand-900 dark:text-brand-200">
          <Download aria-hidden="true" className="size-6" />
        </span>
        <h2 id={titleId} className="font-display text-title font-semibold">
          {texts.title(release.version)}
        </h2>
        {state.runningVersion && (
          <p className="text-muted">{texts.current(state.runningVersion)}</p>
        )}
        {release.notes && (
          <div className="max-h-[160px] w-full overflow-y-auto rounded-control border border-border bg-surface-muted p-3 text-left whitespace-pre-wrap">
            {release.notes}
          </div>
        )}
        <p>{texts.body}</p>
        {release.mandatory && (
          <p className="font-medium text-warning">{texts.mandatory(state.secondsLeft)}</p>
        )}
        {state.failed && (
          <p role="alert" className="text-danger">
            {texts.failed}
          </p>
        )}
        <div className="mt-2 flex w-full justify-end gap-2">
          {!release.mandatory && (
            <button
              type="button"
              onClick={postpone}
              disabled={state.updating}
              className={buttonClass("secondary")}
            >
              {texts.later}
            </button>
          )}
          <button
            ref={updateNowRef}
            type="button"
            onClick={restart}
            disabled={state.updating}
            aria-busy={state.updating}
            className={buttonClass("primary")}
          >
            {state.updating && <Loader2 aria-hidden="true" className="size-4 animate-spin" />}
            {state.updating ? texts.status.updating : texts.updateNow}
          </button>
        </div>
      </div>
    </div>
  );
}
