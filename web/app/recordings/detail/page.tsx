import { Suspense } from "react";
import { LazyMeetingView } from "@/meetings/views/LazyMeetingView";

export default function RecordingDetailPage() {
  return (
    <Suspense>
      <LazyMeetingView />
    </Suspense>
  );
}
