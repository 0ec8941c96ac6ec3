import { ProjectsView } from "@/projects/ProjectsView";

export default function CategoriesPage() {
  return <ProjectsView mode="projects" />;
}
