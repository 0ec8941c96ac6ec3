import { render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { describe, expect, it } from "vitest";
import { HomePlaceholder } from "./HomePlaceholder";
import { NotFoundView } from "./NotFoundView";

describe("static views", () => {
  // Proves each standalone view shows its fixed heading and line.
  it.each<[string, ReactElement, string, string]>([
    ["not found", <NotFoundView />, "404", "This page could not be found."],
    [
      "start page",
      <HomePlaceholder />,
      "Tavrel",
      "AI-powered meeting recorder with live web demo generation",
    ],
  ])("%s", (_name, view, heading, line) => {
    render(view);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(heading);
    expect(screen.getByText(line)).toBeInTheDocument();
  });
});
