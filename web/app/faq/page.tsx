import { Suspense } from "react";
import { LazyHelpView } from "@/help/LazyHelpView";

export default function HelpPage() {
  return (
    <Suspense>
      <LazyHelpView />
    </Suspense>
  );
}
