// QR codes as SVG image addresses; the library loads only when a code is shown.

/** How a code is drawn. */
export type QrImageOptions = {
  width: number;
  margin: number;
  errorCorrectionLevel?: "L" | "M" | "Q" | "H";
  color?: { dark: string; light: string };
};

/** An image address of `text` as a QR code in SVG. */
export async function qrImageUrl(text: string, options: QrImageOptions): Promise<string> {
  const { toString } = await import("qrcode");
  const svg = await toString(text, { type: "svg", ...options });
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
