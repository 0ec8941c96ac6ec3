import { ProjectsView } from "@/projects/ProjectsView";

export default function ProjectsPage() {
  return <ProjectsView mode="projects" />;
}
