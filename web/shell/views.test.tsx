import { render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { describe, expect, it } from "vitest";
import { NotFoundView } from "./NotFoundView";

describe("static views", () => {
  // Proves each standalone view shows its fixed heading and line.
  it.each<[string, ReactElement, string, string]>([
    ["not found", <NotFoundView />, "404", "This page could not be found."],
  ])("%s", (_name, view, heading, line) => {
    render(view);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(heading);
    expect(screen.getByText(line)).toBeInTheDocument();
  });
});
