import { ProjectsView } from "@/projects/ProjectsView";

export default function DashboardPage() {
  return <ProjectsView mode="dashboard" />;
}
