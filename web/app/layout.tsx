import type { Metadata, Viewport } from "next";
import type { ReactNode } from "react";
import { fontVariableClasses } from "@/lib/fonts";
import { ProviderTree } from "@/shell/providers/ProviderTree";
import "./globals.css";
import "@/shell/frame/shell.css";

export const metadata: Metadata = {
  title: "Quorix Tavrel",
  description: "AI-powered meeting recorder with live web demo generation",
};

export const viewport: Viewport = {
  width: "device-width",
  initialScale: 1,
  viewportFit: "cover",
};

export default function RootLayout({ children }: { children: ReactNode }) {
  // The language is replaced at run time by the language provider once the choice is known.
  return (
    <html lang="en" className={fontVariableClasses}>
      <body>
        <ProviderTree>{children}</ProviderTree>
      </body>
    </html>
  );
}
