// The e-mail and password of an existing account, as every form that signs in with them asks.
import { TextField } from "@/ui/FormControls";

/** Props of `SignInFields`. */
export type SignInFieldsProps = {
  /** Prefix of the two inputs' ids ("login" gives "login-email" and "login-password"). */
  idPrefix: string;
  labels: { email: string; password: string };
  email: string;
  password: string;
  onEmailChange(value: string): void;
  onPasswordChange(value: string): void;
  /** Which field takes the focus when the page opens. */
  autoFocus?: "email" | "password";
};

/** The two labelled inputs, filled in by the browser's saved sign-ins. */
export function SignInFields({
  idPrefix,
  labels,
  email,
  password,
  onEmailChange,
  onPasswordChange,
  autoFocus = "email",
}: SignInFieldsProps) {
  return (
    <>
      <TextField
        id={`${idPrefix}-email`}
        label={labels.email}
        type="email"
        autoComplete="username"
        required
        autoFocus={autoFocus === "email"}
        value={email}
        onChange={(event) => onEmailChange(event.target.value)}
      />
      <TextField
        id={`${idPrefix}-password`}
        label={labels.password}
        type="password"
        autoComplete="current-password"
        required
        autoFocus={autoFocus === "password"}
        value={password}
        onChange={(event) => onPasswordChange(event.target.value)}
      />
    </>
  );
}
