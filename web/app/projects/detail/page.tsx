import { Suspense } from "react";
import { LazyWorkspaceView } from "@/projects/workspace/LazyWorkspaceView";

export default function ProjectDetailPage() {
  return (
    <Suspense>
      <LazyWorkspaceView />
    </Suspense>
  );
}
