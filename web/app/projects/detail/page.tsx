"use client";

// The project page. It hands the workspace the meetings feature's creation form and its meeting
// change dialog, whose code loads only when the user opens them.
import dynamic from "next/dynamic";
import { Suspense } from "react";
import { LazyWorkspaceView } from "@/projects/workspace/LazyWorkspaceView";

const CreateMeetingDialog = dynamic(
  () =>
    import("@/meetings/create/CreateMeetingDialog").then((module) => module.CreateMeetingDialog),
  { ssr: false },
);

const MeetingChangeDialog = dynamic(
  () =>
    import("@/meetings/actions/MeetingChangeDialog").then((module) => module.MeetingChangeDialog),
  { ssr: false },
);

export default function ProjectDetailPage() {
  return (
    <Suspense>
      <LazyWorkspaceView
        renderNewMeeting={(props) => <CreateMeetingDialog {...props} />}
        renderMeetingChange={(props) => <MeetingChangeDialog {...props} />}
      />
    </Suspense>
  );
}
