"use client";

// The meeting's share link: on or off, whether guests need the host's approval, and while it is
// on, its address as text and as a QR code.
import { useEffect, useId, useState } from "react";
import { errorDetailText } from "@/api/errors";
import { changeShare, disableShare, enableShare, type ShareState } from "@/api/meetingShare";
import { qrImageUrl } from "@/lib/qrImage";
import { recordingShareUrl } from "@/lib/routes";
import { FormMessage, TextField } from "@/ui/FormControls";
import { ModalDialog } from "@/ui/ModalDialog";
import { useAction } from "@/ui/useAction";
import type { ActionTexts } from "./texts";

/** How the share address's QR code is drawn. */
export const shareQrOptions = {
  errorCorrectionLevel: "M",
  margin: 1,
  width: 220,
  color: { dark: "#0f172a", light: "#ffffff" },
} as const;

/** Properties of the share dialog. */
export type ShareDialogProps = {
  recordingId: string;
  share: ShareState;
  texts: ActionTexts;
  onShare(share: ShareState): void;
  onClose(): void;
};

/** The share link dialog. */
export function ShareDialog({ recordingId, share, texts, onShare, onClose }: ShareDialogProps) {
  const [qr, setQr] = useState<string | null>(null);
  const switchId = useId();
  const acceptId = useId();
  const addressId = useId();
  const address =
    share.share_enabled && share.share_token ? recordingShareUrl(share.share_token) : "";

  useEffect(() => {
    setQr(null);
    if (address === "") return;
    let current = true;
    qrImageUrl(address, shareQrOptions).then(
      (url) => current && setQr(url),
      // The address above stays readable when the code cannot be drawn.
      () => current && setQr(null),
    );
    return () => {
      current = false;
    };
  }, [address]);

  const { busy, error, run } = useAction<[call: () => Promise<ShareState>, failedText: string]>(
    async (call, failedText) => {
      try {
        onShare(await call());
      } catch (failure) {
        return errorDetailText(failure) ?? failedText;
      }
    },
  );
  const toggle = (on: boolean) =>
    on
      ? run(() => enableShare(recordingId), texts.enableFailed)
      : run(() => disableShare(recordingId), texts.disableFailed);

  return (
    <ModalDialog title={texts.shareTitle} onClose={onClose} closeLabel={texts.close}>
      <div className="flex flex-col gap-4">
        <label htmlFor={switchId} className="flex items-center gap-2">
          <input
            id={switchId}
            type="checkbox"
            role="switch"
            checked={share.share_enabled}
            disabled={busy}
            onChange={(event) => void toggle(event.target.checked)}
          />
          {texts.shareOn}
        </label>
        {share.share_enabled && (
          <label htmlFor={acceptId} className="flex items-center gap-2">
            <input
              id={acceptId}
              type="checkbox"
              checked={share.share_auto_accept === true}
              disabled={busy}
              onChange={(event) =>
                void run(
                  () => changeShare(recordingId, { share_auto_accept: event.target.checked }),
                  texts.changeFailed,
                )
              }
            />
            {texts.autoAccept}
          </label>
        )}
        {address !== "" && (
          <>
            <TextField
              id={addressId}
              label={texts.shareAddress}
              value={address}
              readOnly
              onFocus={(event) => event.target.select()}
            />
            {qr !== null && (
              <img
                src={qr}
                alt={texts.shareQr}
                width={shareQrOptions.width}
                height={shareQrOptions.width}
                className="self-center"
              />
            )}
          </>
        )}
        {error !== null && <FormMessage tone="error">{error}</FormMessage>}
      </div>
    </ModalDialog>
  );
}
