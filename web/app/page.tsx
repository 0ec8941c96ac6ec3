import { ProjectsView } from "@/projects/ProjectsView";

export default function HomePage() {
  return <ProjectsView mode="dashboard" />;
}
