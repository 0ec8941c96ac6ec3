// The speech context sent with a live meeting (`stt_context`): a topic, a domain and a free note
// that help recognition. Values outside the offered lists read back as "Other", which is never sent.
import {
  listedOrOther,
  speechDomains,
  speechTopics,
  type SpeechContext,
  type SpeechContextPair,
  type SpeechDomain,
  type SpeechTopic,
} from "@/api/speech";

const OTHER = "Other";

/** The context as the setup form holds it. */
export type SpeechContextChoice = { topic: SpeechTopic; domain: SpeechDomain; text: string };

/** The context sent for a choice: "Other" pairs and a blank note left out; null when all are. */
export function buildSpeechContext(choice: SpeechContextChoice): SpeechContext | null {
  const general: SpeechContextPair[] = [];
  if (choice.topic !== OTHER) general.push({ key: "topic", value: choice.topic });
  if (choice.domain !== OTHER) general.push({ key: "domain", value: choice.domain });
  const text = choice.text.trim();
  if (general.length === 0 && text === "") return null;
  return text === "" ? { general } : { general, text: choice.text };
}

/** The choice a stored context stands for; unknown or missing values read as "Other". */
export function readSpeechContext(stored: unknown): SpeechContextChoice {
  const record = (typeof stored === "object" && stored !== null ? stored : {}) as {
    general?: unknown;
    text?: unknown;
  };
  const pairs = Array.isArray(record.general) ? record.general : [];
  const valueOf = (key: string): unknown =>
    (
      pairs.find((pair) => (pair as { key?: unknown } | null)?.key === key) as
        { value?: unknown } | undefined
    )?.value;
  return {
    topic: listedOrOther(speechTopics, valueOf("topic")),
    domain: listedOrOther(speechDomains, valueOf("domain")),
    text: typeof record.text === "string" ? record.text : "",
  };
}
