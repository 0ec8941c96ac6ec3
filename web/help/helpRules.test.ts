import { describe, expect, it } from "vitest";
import type { HelpChatMessage } from "@/api/help";
import { chatHistory, filterHelpEntries, helpEntriesOf, initialHelpSearch } from "./helpRules";

const english = helpEntriesOf("en");

describe("help rules", () => {
  // Proves each language has the six entries in the five categories, microphone errors last.
  it.each(["en", "ja", "vi"] as const)("%s has the six entries", (language) => {
    const entries = helpEntriesOf(language);
    expect(entries).toHaveLength(6);
    expect(new Set(entries.map((entry) => entry.category)).size).toBe(5);
    expect(entries.at(-1)?.answer).toContain("532");
  });
  it("titles the last English entry as the microphone errors", () => {
    expect(english.map((entry) => entry.category)).toEqual([
      "Projects",
      "Meetings",
      "Knowledge",
      "AI chat",
      "Delivery",
      "Delivery",
    ]);
    expect(english.at(-1)?.question).toBe("Microphone errors when creating a meeting");
  });

  // Proves the search matches category, question and answer, ignoring case and outer spaces.
  it.each<[string, string[]]>([
    ["", english.map((entry) => entry.question)],
    [
      "  PROJECT  ",
      [
        "How do I create a project?",
        "How do I create a live meeting?",
        "How do I upload documents?",
      ],
    ],
    ["ai chat", ["How do I ask questions about a meeting?"]],
    ["532", ["Microphone errors when creating a meeting"]],
    ["no such words", []],
  ])("search %j", (search, questions) => {
    expect(filterHelpEntries(english, search).map((entry) => entry.question)).toEqual(questions);
  });

  // Proves a recorder error link opens with its code, any other code with the microphone entry,
  // and that without the topic the code is ignored.
  it.each<[string | null, string | null, string]>([
    ["mic-errors", "530", "530"],
    ["mic-errors", "532", "532"],
    ["mic-errors", " 533 ", "533"],
    ["mic-errors", "999", "Microphone errors when creating a meeting"],
    ["mic-errors", "534", "Microphone errors when creating a meeting"],
    ["mic-errors", null, "Microphone errors when creating a meeting"],
    [null, "532", ""],
    ["other", "532", ""],
  ])("topic %s, code %s", (topic, code, search) => {
    expect(initialHelpSearch(topic, code, english)).toBe(search);
  });

  // Proves a question carries at most the eight latest messages, in order, with only their role
  // and content.
  it.each([0, 1, 8, 9, 15])("%i shown messages", (count) => {
    const shown = Array.from({ length: count }, (_, index) => ({
      role: index % 2 ? "user" : "assistant",
      content: `m${index}`,
      extra: true,
    })) as HelpChatMessage[];
    const history = chatHistory(shown);
    expect(history.map((message) => message.content)).toEqual(
      shown.slice(-8).map((message) => message.content),
    );
    expect(history.every((message) => Object.keys(message).length === 2)).toBe(true);
  });
});
