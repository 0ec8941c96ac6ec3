import { Suspense } from "react";
import { LoginView } from "@/shell/account/LoginView";

export default function LoginPage() {
  return (
    <Suspense>
      <LoginView />
    </Suspense>
  );
}
