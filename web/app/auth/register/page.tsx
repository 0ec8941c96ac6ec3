import { Suspense } from "react";
import { RegisterView } from "@/shell/account/RegisterView";

export default function RegisterPage() {
  return (
    <Suspense>
      <RegisterView />
    </Suspense>
  );
}
