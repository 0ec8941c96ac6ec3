import { LazyProjectsView } from "@/projects/LazyProjectsView";

export default function CategoriesPage() {
  return <LazyProjectsView mode="projects" />;
}
