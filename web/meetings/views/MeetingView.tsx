"use client";

// The meeting page: loads the meeting named by the address and shows it once loaded.
import { useSearchParams } from "next/navigation";
import { useTexts } from "@/i18n/LanguageProvider";
import { useShellConfig } from "@/shell/page/AppShellProvider";
import { useAuth } from "@/shell/session/AuthProvider";
import { MeetingSession } from "./MeetingSession";
import { meetingTexts } from "./texts";
import { useMeetingDetail } from "./useMeetingDetail";

/** The meeting named by the address's "id". */
export function MeetingView() {
  const recordingId = useSearchParams().get("id") ?? "";
  const { user } = useAuth({ requireAuth: true });
  const texts = useTexts(meetingTexts);
  const { detail, failed, reload } = useMeetingDetail(recordingId, user !== null);
  useShellConfig({
    title: texts.states.other,
    subtitle: detail?.recording.name ?? "",
    backHref: "/dashboard",
  });

  if (recordingId === "" || user === null) return null;
  if (detail === null) {
    return failed ? (
      <p
        role="alert"
        className="m-6 rounded-card border border-danger/40 bg-danger/10 p-4 text-danger"
      >
        {texts.loadFailed}
      </p>
    ) : (
      <p className="m-6 text-muted">{texts.loading}</p>
    );
  }
  return <MeetingSession detail={detail} userId={user.id} reload={reload} />;
}
