import { LazyProjectsView } from "@/projects/LazyProjectsView";

export default function ProjectsPage() {
  return <LazyProjectsView mode="projects" />;
}
