import { Suspense } from "react";
import { LazyProfileView } from "@/account/LazyAccountViews";

export default function ProfilePage() {
  return (
    <Suspense>
      <LazyProfileView />
    </Suspense>
  );
}
