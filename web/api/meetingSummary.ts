// Backend calls of a meeting's AI summary: generating it (automatic, user-requested or final),
// mailing it to guests when the meeting ends, the automatic summary switch and the summary language.
import type { Meeting } from "./meetingDetail";
import { rest } from "./rest";

/** Privacy rules the backend applies to a summary. */
export type SummaryPrivacy = {
  pii_types?: string[];
  ng_words?: { word: string; replacement?: string }[];
  handling?: "remove" | "mask" | "replace";
};

/** What a user may add to a request of their own: a template, an edited prompt, privacy rules. */
export type SummaryOptions = {
  template_id?: string;
  prompt?: string;
  privacy?: SummaryPrivacy;
};

/** How a summary is asked for. */
export type SummaryRequest = {
  language: string;
  /** The browser's IANA time zone. */
  timezone: string;
  manual?: boolean;
  final?: boolean;
  /** Sent only with a manual request. */
  options?: SummaryOptions;
};

/** The backend's answer; `generated` is false when it kept the previous summary. */
export type SummaryAnswer = {
  text: string;
  language: string | null;
  cursor_sequence: number | null;
  updated_at: string | null;
  generated: boolean;
};

/** Guests who get the summary by mail when the meeting ends. */
export type SummaryMail = {
  guests: (string | { email: string; name?: string })[];
  template_id: string | null;
  wait_for_summary: boolean;
};

const recordingPath = (recordingId: string, rest: string) =>
  `/api/v1/recordings/${encodeURIComponent(recordingId)}${rest}`;

function hasOptions(options: SummaryOptions | undefined): options is SummaryOptions {
  return options !== undefined && Object.values(options).some((value) => value !== undefined);
}

/** Asks the backend to write the summary from the transcript so far. */
export async function generateSummary(
  recordingId: string,
  request: SummaryRequest,
): Promise<SummaryAnswer> {
  const params: Record<string, string> = {
    language: request.language,
    timezone: request.timezone,
  };
  if (request.manual) params.manual = "true";
  if (request.final) params.final = "true";
  const body = request.manual && hasOptions(request.options) ? request.options : undefined;
  const reply = await rest.post<Partial<SummaryAnswer>>(
    recordingPath(recordingId, "/summary/generate"),
    body,
    { params },
  );
  const answer = reply.data ?? {};
  return {
    text: typeof answer.text === "string" ? answer.text : "",
    language: typeof answer.language === "string" ? answer.language : null,
    cursor_sequence: typeof answer.cursor_sequence === "number" ? answer.cursor_sequence : null,
    updated_at: typeof answer.updated_at === "string" ? answer.updated_at : null,
    generated: answer.generated === true,
  };
}

/** Mails the summary to the meeting's guests. */
export async function mailSummary(recordingId: string, mail: SummaryMail): Promise<void> {
  await rest.post(recordingPath(recordingId, "/summary/mail"), mail);
}

/** Turns the automatic summary of a live meeting on or off; resolves to the updated meeting. */
export async function setAutoSummary(recordingId: string, enabled: boolean): Promise<Meeting> {
  const reply = await rest.patch<Meeting>(recordingPath(recordingId, "/audio-settings"), {
    auto_summary_enabled: enabled,
  });
  return reply.data;
}

/** Sets the language the meeting's next summaries are written in; resolves to the updated meeting. */
export async function setSummaryLanguage(recordingId: string, language: string): Promise<Meeting> {
  const reply = await rest.patch<Meeting>(recordingPath(recordingId, "/audio-settings"), {
    summary_language: language,
  });
  return reply.data;
}

/** A summary template the user may pick for a request of their own. */
export type SummaryTemplate = {
  id: string;
  scope: "builtin" | "company" | "personal";
  name: string;
};

/** The summary templates visible to the user. */
export async function fetchSummaryTemplates(): Promise<SummaryTemplate[]> {
  const reply = await rest.get("/api/v1/summary-templates");
  const templates = (reply.data as { templates?: unknown } | null)?.templates;
  return Array.isArray(templates) ? (templates as SummaryTemplate[]) : [];
}
