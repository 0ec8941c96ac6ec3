// Calls of QR sign-in, approving side.
import { rest } from "./rest";

/** A one-time sign-in code. */
export type QrLoginToken = {
  /** The code's token. */
  token: string;
  /** Seconds the code stays valid. */
  expires_in: number;
};

/** A sign-in waiting for the user's approval. */
export type QrLoginRequest = {
  /** Request id used to approve or reject it. */
  id: string | number;
  /** Description of the device asking. */
  device?: string | null;
  /** Address the request came from. */
  ip_address?: string | null;
};

/** POST /api/v1/auth/qr-login/tokens. */
export async function createQrLoginToken(): Promise<QrLoginToken> {
  const response = await rest.post<QrLoginToken>("/api/v1/auth/qr-login/tokens");
  return response.data;
}

/** GET /api/v1/auth/qr-login/pending: the first waiting request, or null. */
export async function firstPendingQrLogin(): Promise<QrLoginRequest | null> {
  const response = await rest.get<unknown>("/api/v1/auth/qr-login/pending");
  const list = response.data;
  return Array.isArray(list) && list.length > 0 ? (list[0] as QrLoginRequest) : null;
}

/** POST /api/v1/auth/qr-login/{id}/approve or /reject. */
export async function answerQrLogin(
  requestId: string | number,
  answer: "approve" | "reject",
): Promise<void> {
  await rest.post(`/api/v1/auth/qr-login/${encodeURIComponent(String(requestId))}/${answer}`);
}
