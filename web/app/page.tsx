import { HomePlaceholder } from "@/shell/HomePlaceholder";

export default function HomePage() {
  return <HomePlaceholder />;
}
