import { Suspense } from "react";
import { ExtensionAuthorizeView } from "@/shell/extras/ExtensionAuthorizeView";

export default function ExtensionAuthorizePage() {
  return (
    <Suspense>
      <ExtensionAuthorizeView />
    </Suspense>
  );
}
