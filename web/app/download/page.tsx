import type { Metadata } from "next";
import { DownloadView } from "@/shell/public/DownloadView";

export const metadata: Metadata = {
  title: "Download Tavrel for desktop",
};

export default function DownloadPage() {
  return <DownloadView />;
}
