import { Suspense } from "react";
import { DeletePendingAccountView } from "@/shell/account/DeletePendingAccountView";

export default function DeleteAccountPage() {
  return (
    <Suspense>
      <DeletePendingAccountView />
    </Suspense>
  );
}
