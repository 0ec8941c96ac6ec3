"use client";

// The assistant chat: the greeting and suggestions, one question at a time with the last eight
// messages as history, and the new answer scrolled into view.
import { useEffect, useRef, useState, type FormEvent } from "react";
import { askHelpAssistant, type HelpChatMessage } from "@/api/help";
import type { LanguageCode } from "@/i18n/languages";
import { useTexts } from "@/i18n/LanguageProvider";
import { buttonClass } from "@/ui/Button";
import { chatHistory } from "./helpRules";
import { helpTexts } from "./texts";

/** The chat in one language; mount it anew when the language changes. */
export function HelpChat({ language }: { language: LanguageCode }) {
  const texts = useTexts(helpTexts);
  const [messages, setMessages] = useState<HelpChatMessage[]>(() => [
    { role: "assistant", content: texts.greeting },
  ]);
  const [typed, setTyped] = useState("");
  const [waiting, setWaiting] = useState(false);
  const latest = useRef<HTMLLIElement>(null);

  useEffect(() => {
    if (messages.length > 1 && messages.at(-1)?.role === "assistant") {
      latest.current?.scrollIntoView?.({ block: "start" });
    }
  }, [messages]);

  const ask = async (text: string) => {
    const message = text.trim();
    if (message === "" || waiting) return;
    const history = chatHistory(messages);
    setMessages((shown) => [...shown, { role: "user", content: message }]);
    setTyped("");
    setWaiting(true);
    let answer = "";
    try {
      answer = await askHelpAssistant(message, language, history);
    } catch {
      answer = "";
    }
    setMessages((shown) => [
      ...shown,
      { role: "assistant", content: answer || texts.assistantFailed },
    ]);
    setWaiting(false);
  };
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void ask(typed);
  };

  return (
    <section
      aria-label={texts.assistantTitle}
      className="flex max-h-[36rem] flex-col gap-3 rounded-card border border-border bg-surface p-4"
    >
      <h2 className="text-lead font-semibold">{texts.assistantTitle}</h2>
      <ol className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto" aria-live="polite">
        {messages.map((message, index) => (
          <li
            key={index}
            ref={index === messages.length - 1 ? latest : undefined}
            data-role={message.role}
            className={`rounded-control px-3 py-2 text-body whitespace-pre-wrap ${
              message.role === "user" ? "self-end bg-brand-600 text-white" : "bg-surface-muted"
            }`}
          >
            <span className="sr-only">
              {message.role === "user" ? texts.you : texts.assistant}:{" "}
            </span>
            {message.content}
          </li>
        ))}
        {waiting ? <li className="text-body text-muted">{texts.answering}</li> : null}
      </ol>
      {messages.length === 1 ? (
        <div className="flex flex-wrap gap-2">
          {texts.suggestions.map((suggestion) => (
            <button
              key={suggestion}
              type="button"
              className={buttonClass("secondary")}
              onClick={() => void ask(suggestion)}
            >
              {suggestion}
            </button>
          ))}
        </div>
      ) : null}
      <form onSubmit={submit} className="flex gap-2">
        <input
          aria-label={texts.question}
          placeholder={texts.question}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          className="min-w-0 flex-1 rounded-control border border-border bg-surface px-3 py-2 text-body"
        />
        <button
          type="submit"
          className={buttonClass("primary")}
          disabled={waiting || typed.trim() === ""}
        >
          {texts.send}
        </button>
      </form>
    </section>
  );
}
