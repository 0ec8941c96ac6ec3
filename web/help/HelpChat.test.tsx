import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { HelpChatMessage } from "@/api/help";
import { LanguageProvider } from "@/i18n/LanguageProvider";
import { HelpChat } from "./HelpChat";

const api = vi.hoisted(() => ({
  ask: vi.fn<(message: string, language: string, history: HelpChatMessage[]) => Promise<string>>(),
}));
vi.mock("@/api/help", () => ({ askHelpAssistant: api.ask }));

function mount() {
  render(
    <LanguageProvider>
      <HelpChat language="en" />
    </LanguageProvider>,
  );
}

async function send(text: string) {
  fireEvent.change(screen.getByLabelText("Your question"), { target: { value: text } });
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
  });
}

const shown = () =>
  within(screen.getByRole("list"))
    .getAllByRole("listitem")
    .map((item) => item.textContent);

beforeEach(() => {
  api.ask.mockReset();
});

describe("help chat", () => {
  // Proves the chat opens with the greeting and suggestions, and a suggestion is asked as typed.
  it("greets and asks a suggestion", async () => {
    api.ask.mockResolvedValue("Choose New project.");
    mount();
    expect(shown()).toEqual([
      "Assistant: Hi, I can help you learn how to use Tavrel. What would you like to ask?",
    ]);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "How do I create a project?" }));
    });
    expect(api.ask).toHaveBeenCalledWith("How do I create a project?", "en", [
      {
        role: "assistant",
        content: "Hi, I can help you learn how to use Tavrel. What would you like to ask?",
      },
    ]);
    expect(shown().at(-1)).toBe("Assistant: Choose New project.");
  });

  // Proves the ninth question sends only the eight latest messages, never itself.
  it("sends the eight latest messages as history", async () => {
    api.ask.mockImplementation(async (message) => `answer to ${message}`);
    mount();
    for (let index = 1; index <= 5; index += 1) await send(`question ${index}`);
    const history = api.ask.mock.calls.at(-1)![2];
    expect(history).toHaveLength(8);
    expect(history[0]).toEqual({ role: "user", content: "question 1" });
    expect(history.at(-1)).toEqual({ role: "assistant", content: "answer to question 4" });
  });

  // Proves a failed request and an empty answer both show the assistant's error text, and an
  // empty question is not sent.
  it.each<[string, () => Promise<string>]>([
    ["a failed request", () => Promise.reject(new Error("offline"))],
    ["an empty answer", () => Promise.resolve("")],
  ])("%s", async (_name, reply) => {
    api.ask.mockImplementation(reply);
    mount();
    await send("   ");
    expect(api.ask).not.toHaveBeenCalled();
    await send("anything");
    expect(shown().at(-1)).toBe(
      "Assistant: I could not reach the FAQ assistant. Please try again.",
    );
  });

  // Proves one question at a time: while an answer is awaited "Answering..." shows and sending
  // is off.
  it("asks one question at a time", async () => {
    let answer: (text: string) => void = () => {};
    api.ask.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    mount();
    await send("first");
    expect(screen.getByText("Answering...")).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText("Your question"), { target: { value: "second" } });
    expect(screen.getByRole("button", { name: "Send" })).toBeDisabled();
    fireEvent.submit(screen.getByLabelText("Your question").closest("form")!);
    expect(api.ask).toHaveBeenCalledTimes(1);
    await act(async () => answer("done"));
    expect(screen.queryByText("Answering...")).not.toBeInTheDocument();
  });
});
