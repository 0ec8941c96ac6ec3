import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useMenuDismissal } from "./useMenuDismissal";

function Menu({ open, close }: { open: boolean; close(): void }) {
  const root = useMenuDismissal(open, close);
  return (
    <div>
      <div ref={root}>
        <button type="button">inside</button>
      </div>
      <button type="button">outside</button>
    </div>
  );
}

describe("menu dismissal", () => {
  it.each<[string, boolean, (target: HTMLElement) => void, string, number]>([
    ["a press outside", true, (target) => fireEvent.mouseDown(target), "outside", 1],
    ["a press inside", true, (target) => fireEvent.mouseDown(target), "inside", 0],
    ["Escape", true, (target) => fireEvent.keyDown(target, { key: "Escape" }), "inside", 1],
    ["another key", true, (target) => fireEvent.keyDown(target, { key: "Enter" }), "inside", 0],
    ["a press outside a closed menu", false, (target) => fireEvent.mouseDown(target), "outside", 0],
  ])("%s", (_name, open, act, target, closes) => {
    const close = vi.fn();
    render(<Menu open={open} close={close} />);
    act(screen.getByRole("button", { name: target }));
    expect(close).toHaveBeenCalledTimes(closes);
  });
});
