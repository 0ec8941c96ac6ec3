import type { Metadata } from "next";
import { PrivacyView } from "@/shell/public/PrivacyView";

export const metadata: Metadata = {
  title: "Privacy Policy | Tavrel",
};

export default function PrivacyPage() {
  return <PrivacyView />;
}
