"use client";

// "My QR": a one-time code another device scans to sign in as this user, and the approval of the
// sign-in that follows.
import { RefreshCw } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import {
  answerQrLogin,
  createQrLoginToken,
  firstPendingQrLogin,
  type QrLoginRequest,
} from "@/api/qrLogin";
import { useLanguage } from "@/i18n/LanguageProvider";
import { ModalDialog } from "@/ui/ModalDialog";
import { codeLifetimeMs, qrDefaults, qrLoginImageUrl, secondsLeft } from "./qrCode";
import { qrTexts } from "./texts";
import { buttonClass } from "@/ui/Button";

type QrView =
  | { kind: "loading" }
  | { kind: "error" }
  | { kind: "code"; imageUrl: string; expiresAt: number }
  | { kind: "pending"; request: QrLoginRequest };

/** Props of `MyQrDialog`. */
export type MyQrDialogProps = {
  /** Whether the dialog is shown. */
  open: boolean;
  /** Called when the dialog asks to be closed. */
  onClose(): void;
};

/** The "My QR" dialog of the user menu. */
export function MyQrDialog({ open, onClose }: MyQrDialogProps) {
  const texts = qrTexts[useLanguage().language];
  const [view, setView] = useState<QrView>({ kind: "loading" });
  const [now, setNow] = useState(() => Date.now());
  // Each new code or close invalidates replies still on their way.
  const generation = useRef(0);

  const createCode = useCallback(async () => {
    const mine = ++generation.current;
    setView({ kind: "loading" });
    try {
      const { token, expires_in } = await createQrLoginToken();
      const imageUrl = await qrLoginImageUrl(token);
      if (generation.current !== mine) return;
      setNow(Date.now());
      setView({ kind: "code", imageUrl, expiresAt: Date.now() + codeLifetimeMs(expires_in) });
    } catch {
      if (generation.current === mine) setView({ kind: "error" });
    }
  }, []);

  useEffect(() => {
    if (!open) return;
    void createCode();
    return () => {
      generation.current += 1;
    };
  }, [open, createCode]);

  const showingCode = open && view.kind === "code";
  const expiresAt = view.kind === "code" ? view.expiresAt : 0;
  useEffect(() => {
    if (!showingCode) return;
    const timer = window.setInterval(() => setNow(Date.now()), qrDefaults.tickMs);
    return () => window.clearInterval(timer);
  }, [showingCode, expiresAt]);

  const remaining = showingCode ? secondsLeft(expiresAt, now) : null;
  useEffect(() => {
    if (remaining === 0) void createCode();
  }, [remaining, createCode]);

  const polling = open && view.kind !== "pending";
  useEffect(() => {
    if (!polling) return;
    const mine = generation.current;
    const timer = window.setInterval(() => {
      firstPendingQrLogin()
        .then((request) => {
          if (request && generation.current === mine) {
            generation.current += 1;
            setView({ kind: "pending", request });
          }
        })
        .catch(() => undefined);
    }, qrDefaults.pollMs);
    return () => window.clearInterval(timer);
  }, [polling, view]);

  const answer = async (request: QrLoginRequest, choice: "approve" | "reject") => {
    try {
      await answerQrLogin(request.id, choice);
    } catch {
      // The request simply expires on the backend.
    }
    onClose();
  };

  if (!open) return null;

  return (
    <ModalDialog
      title={view.kind === "pending" ? texts.pendingTitle : texts.title}
      closeLabel={texts.close}
      onClose={onClose}
      className="max-w-sm"
    >
      {view.kind === "pending" ? (
        <div className="space-y-3">
          <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-body">
            <dt className="text-muted">{texts.device}</dt>
            <dd className="break-words">{view.request.device || "-"}</dd>
            <dt className="text-muted">{texts.ipAddress}</dt>
            <dd className="break-words">{view.request.ip_address || "-"}</dd>
          </dl>
          <p className="text-body text-warning">{texts.warning}</p>
          <div className="flex justify-end gap-2 pt-2">
            <button
              type="button"
              onClick={() => void answer(view.request, "reject")}
              className={buttonClass("secondary")}
            >
              {texts.reject}
            </button>
            <button
              type="button"
              onClick={() => void answer(view.request, "approve")}
              className={buttonClass("primary")}
            >
              {texts.allow}
            </button>
          </div>
        </div>
      ) : (
        <div className="flex flex-col items-center gap-3 text-center">
          <p className="text-body text-muted">{texts.intro}</p>
          <div className="flex h-[240px] w-[240px] items-center justify-center rounded-card bg-white">
            {view.kind === "code" ? (
              <img src={view.imageUrl} alt={texts.qrAlt} width={240} height={240} />
            ) : (
              <span className="text-body text-muted">
                {view.kind === "error" ? "" : texts.loading}
              </span>
            )}
          </div>
          {view.kind === "code" && remaining !== null ? (
            <p className="text-body font-medium" aria-live="polite">
              {texts.expiresIn(remaining)}
            </p>
          ) : null}
          {view.kind === "error" ? (
            <p role="alert" className="text-body text-danger">
              {texts.createFailed}
            </p>
          ) : null}
          <button
            type="button"
            onClick={() => void createCode()}
            className={buttonClass("secondary")}
          >
            <RefreshCw size={16} aria-hidden />
            {texts.regenerate}
          </button>
        </div>
      )}
    </ModalDialog>
  );
}
