// The owner socket's address: the live path of the project and a query whose parameters keep a
// fixed order, so the server (and anyone reading a trace) sees them the same way every time.
import type { SpeechContext, TranslationMode } from "@/api/speech";

/** What the owner socket's query carries, apart from the token and the recording to resume. */
export type OwnerQuery = {
  /** The meeting's name, sent as `name`. */
  name: string;
  /** Diagnostics switched on: adds `recording_diagnostics=1`. */
  diagnostics?: boolean;
  /** The tab's client id. */
  clientId: string;
  speechLanguages?: string[];
  translationMode?: TranslationMode;
  translationLanguage?: string | null;
  translationLanguageA?: string | null;
  translationLanguageB?: string | null;
  /** Sent as 1 or 0 when decided; left out when undefined or null. */
  deepTranslation?: boolean | null;
  sttContext?: SpeechContext | null;
  sonioxMaxEndpointDelayMs?: number | null;
  sonioxEndpointSensitivity?: number | null;
  sonioxEndpointLatencyAdjustmentLevel?: number | null;
  /** The client platform, "web" in the desktop web view. */
  appType: string;
  appVersion: string;
  /** A takeover start: adds `takeover=1`. */
  takeover?: boolean;
};

/** The live path of a project. */
export function ownerSocketPath(projectId: string): string {
  return `/api/v1/ws/live/${encodeURIComponent(projectId)}`;
}

function present(value: string | null | undefined): value is string {
  return typeof value === "string" && value !== "";
}

function isContextEmpty(context: SpeechContext | null | undefined): boolean {
  if (!context) return true;
  return context.general.length === 0 && !present(context.text?.trim());
}

/** The query string (without "?") in the server's order, every value URL-encoded. */
export function ownerSocketQuery(
  token: string,
  query: OwnerQuery,
  resumeRecordingId: string | null,
): string {
  const pairs: Array<[string, string]> = [
    ["token", token],
    ["name", query.name],
  ];
  if (query.diagnostics) pairs.push(["recording_diagnostics", "1"]);
  if (present(resumeRecordingId)) pairs.push(["resume_recording_id", resumeRecordingId]);
  pairs.push(["client_id", query.clientId]);
  const languages = query.speechLanguages ?? [];
  if (languages.length > 0) pairs.push(["speech_languages", JSON.stringify(languages)]);
  const targets = [
    query.translationLanguage,
    query.translationLanguageA,
    query.translationLanguageB,
  ];
  if (targets.some(present)) pairs.push(["translation_mode", query.translationMode ?? "one_way"]);
  if (present(query.translationLanguage)) {
    pairs.push(["translation_language", query.translationLanguage]);
  }
  if (present(query.translationLanguageA)) {
    pairs.push(["translation_language_a", query.translationLanguageA]);
  }
  if (present(query.translationLanguageB)) {
    pairs.push(["translation_language_b", query.translationLanguageB]);
  }
  if (typeof query.deepTranslation === "boolean") {
    pairs.push(["deep_translation", query.deepTranslation ? "1" : "0"]);
  }
  if (!isContextEmpty(query.sttContext)) {
    pairs.push(["stt_context", JSON.stringify(query.sttContext)]);
  }
  const tuning: Array<[string, number | null | undefined]> = [
    ["soniox_max_endpoint_delay_ms", query.sonioxMaxEndpointDelayMs],
    ["soniox_endpoint_sensitivity", query.sonioxEndpointSensitivity],
    ["soniox_endpoint_latency_adjustment_level", query.sonioxEndpointLatencyAdjustmentLevel],
  ];
  for (const [key, value] of tuning) {
    if (typeof value === "number" && Number.isFinite(value)) pairs.push([key, String(value)]);
  }
  pairs.push(["app_type", query.appType], ["app_version", query.appVersion], ["pause_aware", "1"]);
  if (query.takeover) pairs.push(["takeover", "1"]);
  return pairs.map(([key, value]) => `${key}=${encodeURIComponent(value)}`).join("&");
}

/** Hides the token of an address before it is shown in a message or a trace. */
export function hideToken(url: string): string {
  return url.replace(/([?&]token=)[^&#]*/g, "$1…");
}
