import type { Metadata } from "next";
import { ReleaseNotesView } from "@/shell/release-notes/ReleaseNotesView";

export const metadata: Metadata = {
  title: "Release notes | Tavrel",
};

export default function ReleaseNotesPage() {
  return <ReleaseNotesView />;
}
