import { ForgotPasswordView } from "@/shell/account/ForgotPasswordView";

export default function ForgotPasswordPage() {
  return <ForgotPasswordView />;
}
