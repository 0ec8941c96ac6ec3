import { LazyProjectsView } from "@/projects/LazyProjectsView";

export default function HomePage() {
  return <LazyProjectsView mode="dashboard" />;
}
