"use client";

// The project page. It hands the workspace the meetings feature's creation form, whose code loads
// only when the user opens it.
import dynamic from "next/dynamic";
import { Suspense } from "react";
import { LazyWorkspaceView } from "@/projects/workspace/LazyWorkspaceView";

const CreateMeetingDialog = dynamic(
  () =>
    import("@/meetings/create/CreateMeetingDialog").then((module) => module.CreateMeetingDialog),
  { ssr: false },
);

export default function ProjectDetailPage() {
  return (
    <Suspense>
      <LazyWorkspaceView renderNewMeeting={(props) => <CreateMeetingDialog {...props} />} />
    </Suspense>
  );
}
