import { Suspense } from "react";
import { ExtensionAuthorizeView } from "@/shell/account/ExtensionAuthorizeView";

export default function ExtensionAuthorizePage() {
  return (
    <Suspense>
      <ExtensionAuthorizeView />
    </Suspense>
  );
}
