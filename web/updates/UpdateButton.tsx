"use client";

import { Loader2, RefreshCw } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { isDesktopApp } from "@/lib/config";
import { useTexts } from "@/i18n/LanguageProvider";
import { manualCheckOutcome, type CheckStatus } from "./manualCheck";
import { writePostponedVersion } from "./postponedVersion";
import { checkStatusLabel, updateTexts } from "./texts";
import { callUpdateApi, type UpdateRelease, type UpdateState } from "./updateApi";
import { updateDefaults } from "./updateDefaults";
import { announceUpdateReady, onUpdateReady } from "./updateReadyEvents";

/** Properties of the update button. */
export type UpdateButtonProps = {
  /** Whether a meeting is being recorded (the active meeting is connecting or recording). */
  inMeeting: boolean;
  /** The small form used in the separate desktop title bar. */
  compact?: boolean;
};

/** The header's "Check for updates" button; it also marks a release that is ready to install. */
export function UpdateButton(props: UpdateButtonProps) {
  return isDesktopApp ? <UpdateCheckButton {...props} /> : null;
}

function UpdateCheckButton({ inMeeting, compact = false }: UpdateButtonProps) {
  const texts = useTexts(updateTexts);
  const [ready, setReady] = useState<UpdateRelease | null>(null);
  const [runningVersion, setRunningVersion] = useState("");
  const [status, setStatus] = useState<CheckStatus>("none");
  const [versionText, setVersionText] = useState("");
  const [packageManaged, setPackageManaged] = useState(false);
  const inMeetingRef = useRef(inMeeting);
  inMeetingRef.current = inMeeting;
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    const read = () =>
      callUpdateApi("state").then(
        (reply) => {
          if (!mounted.current) return;
          setReady(reply.ready);
          setRunningVersion(reply.version);
          setPackageManaged(reply.packageManaged);
        },
        () => undefined,
      );
    void read();
    const stop = onUpdateReady(read);
    return () => {
      mounted.current = false;
      stop();
    };
  }, []);

  useEffect(() => {
    if (status === "none" || status === "checking") return;
    const timer = window.setTimeout(() => setStatus("none"), updateDefaults.statusVisibleMs);
    return () => window.clearTimeout(timer);
  }, [status]);

  const check = useCallback(() => {
    if (status === "checking") return;
    setStatus("checking");
    callUpdateApi("check").then(
      (reply: UpdateState) => {
        if (!mounted.current) return;
        setReady(reply.ready);
        setRunningVersion(reply.version);
        const outcome = manualCheckOutcome(reply, inMeetingRef.current);
        setVersionText(outcome.versionText);
        setStatus(outcome.status);
        if (outcome.announceReady) {
          writePostponedVersion("");
          announceUpdateReady();
        }
      },
      () => mounted.current && setStatus("failed"),
    );
  }, [status]);

  // The package manager brings this installation's updates; a check could only fail.
  if (packageManaged) return null;
  const checking = status === "checking";
  const label = ready ? texts.readyTip(ready.version) : texts.check;
  const statusLabel = checkStatusLabel(texts, status, versionText, runningVersion);
  return (
    <div className="no-drag relative flex flex-col items-center">
      <button
        type="button"
        onClick={check}
        title={label}
        aria-label={label}
        aria-busy={checking}
        className={`relative inline-flex items-center justify-center rounded-control text-muted hover:bg-surface-muted hover:text-text focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-500 ${compact ? "size-7" : "size-9"}`}
      >
        {checking ? (
          <Loader2 aria-hidden="true" className="size-4 animate-spin" />
        ) : (
          <RefreshCw aria-hidden="true" className={compact ? "size-3.5" : "size-4"} />
        )}
        {ready && !checking && (
          <span
            data-testid="update-ready-dot"
            className="absolute top-1 right-1 size-2 rounded-full bg-brand-500 ring-2 ring-surface"
          />
        )}
      </button>
      {statusLabel && (
        <span
          role="status"
          className="absolute top-full right-0 z-50 mt-1 rounded-control border border-border bg-surface px-2 py-1 text-caption whitespace-nowrap text-text shadow-md"
        >
          {statusLabel}
        </span>
      )}
    </div>
  );
}
