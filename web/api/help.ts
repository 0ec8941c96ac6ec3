// The help page's assistant.
import { rest } from "./rest";

/** One message of the assistant chat as the backend reads it. */
export type HelpChatMessage = { role: "user" | "assistant"; content: string };

/** POST /api/v1/faq/chat; resolves to the answer text ("" when the reply has none). */
export async function askHelpAssistant(
  message: string,
  language: string,
  history: readonly HelpChatMessage[],
): Promise<string> {
  const reply = await rest.post("/api/v1/faq/chat", { message, language, history });
  const answer: unknown = (reply.data as { answer?: unknown } | null)?.answer;
  return typeof answer === "string" ? answer.trim() : "";
}
