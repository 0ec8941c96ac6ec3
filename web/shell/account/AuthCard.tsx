// The frame of every account page: a centred card with the logo, a title and a short line.
import type { ReactNode } from "react";

/** Props of `AuthCard`. */
export type AuthCardProps = {
  /** The page's heading. */
  title: string;
  /** One line under the heading. */
  subtitle?: string;
  /** The form or message. */
  children: ReactNode;
  /** Links under the card. */
  footer?: ReactNode;
};

/** A centred card with the product logo. */
export function AuthCard({ title, subtitle, children, footer }: AuthCardProps) {
  return (
    <main className="flex min-h-dvh items-center justify-center bg-canvas px-4 py-10 text-text">
      <div className="w-full max-w-md">
        <div className="rounded-dialog border border-border bg-surface p-8 shadow-sm">
          <div className="mb-6 flex flex-col items-center text-center">
            <img
              src="/tavrel-logo.png"
              alt="Tavrel"
              width={56}
              height={56}
              className="mb-4 rounded-card"
            />
            <h1 className="font-display text-headline font-bold">{title}</h1>
            {subtitle ? <p className="mt-2 text-body text-muted">{subtitle}</p> : null}
          </div>
          {children}
        </div>
        {footer ? <div className="mt-6 text-center text-body text-muted">{footer}</div> : null}
      </div>
    </main>
  );
}
