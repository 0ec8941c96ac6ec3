// The speech context sent with a live meeting (`stt_context`): a topic, a domain and a free note
// that help recognition. Values outside the offered lists read back as "Other", which is never sent.
import type { SpeechContext, SpeechContextPair } from "@/api/speech";

/** The topics offered. */
export const speechTopics = [
  "Meeting",
  "Online Class",
  "Webinar",
  "Job Interview",
  "Customer Support",
  "Presentation",
  "Movie",
  "Other",
] as const;

/** The domains offered. */
export const speechDomains = [
  "Information Technology (IT)",
  "Software Engineering",
  "Artificial Intelligence (AI)",
  "Healthcare / Medical",
  "Finance & Banking",
  "E-commerce",
  "Digital Marketing",
  "Education",
  "Entertainment",
  "Sports",
  "Travel & Tourism",
  "Food & Beverage (F&B)",
  "Consumer Electronics",
  "Automotive",
  "Manufacturing",
  "Real Estate",
  "Legal",
  "Other",
] as const;

export type SpeechTopic = (typeof speechTopics)[number];
export type SpeechDomain = (typeof speechDomains)[number];

const OTHER = "Other";

/** The context as the setup form holds it. */
export type SpeechContextChoice = { topic: SpeechTopic; domain: SpeechDomain; text: string };

function listed<T extends string>(list: readonly T[], value: unknown): T | typeof OTHER {
  return typeof value === "string" && (list as readonly string[]).includes(value)
    ? (value as T)
    : OTHER;
}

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
    topic: listed(speechTopics, valueOf("topic")),
    domain: listed(speechDomains, valueOf("domain")),
    text: typeof record.text === "string" ? record.text : "",
  };
}
