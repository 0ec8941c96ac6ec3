import { Suspense } from "react";
import { MeetingPage } from "@/meetings/workspace/MeetingPage";

export default function RecordingDetailPage() {
  return (
    <Suspense>
      <MeetingPage />
    </Suspense>
  );
}
