import { Suspense } from "react";
import { LazyMemberProfileView } from "@/account/LazyAccountViews";

export default function MemberProfilePage() {
  return (
    <Suspense>
      <LazyMemberProfileView />
    </Suspense>
  );
}
