import { LazyProjectsView } from "@/projects/LazyProjectsView";

export default function DashboardPage() {
  return <LazyProjectsView mode="dashboard" />;
}
