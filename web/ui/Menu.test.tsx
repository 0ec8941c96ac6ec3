import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { Menu, MenuItem, MenuLink } from "./Menu";

function renderMenu(props: { open?: boolean; onOpenChange?(open: boolean): void } = {}) {
  const onSelect = vi.fn();
  render(
    <div>
      <Menu label="Actions" button="⋯" buttonClassName="" className="" {...props}>
        <MenuItem onSelect={() => onSelect("rename")}>Rename</MenuItem>
        <p>Not an item</p>
        <MenuLink href="/faq">Help</MenuLink>
        <MenuItem onSelect={() => onSelect("delete")}>Delete</MenuItem>
      </Menu>
      <button type="button">Elsewhere</button>
    </div>,
  );
  return { onSelect, button: screen.getByRole("button", { name: "Actions" }) };
}

const focused = () => document.activeElement?.textContent;
const press = (key: string) => fireEvent.keyDown(document.activeElement!, { key });

describe("Menu", () => {
  // Proves each way of opening puts the focus on the item it should.
  it.each<[string, (button: HTMLElement) => void, string]>([
    ["a press", (button) => fireEvent.click(button), "Rename"],
    ["ArrowDown", (button) => fireEvent.keyDown(button, { key: "ArrowDown" }), "Rename"],
    ["ArrowUp", (button) => fireEvent.keyDown(button, { key: "ArrowUp" }), "Delete"],
  ])("opens on %s with the focus on the right item", (_name, open, item) => {
    const { button } = renderMenu();
    expect(screen.queryByRole("menu")).toBeNull();
    open(button);
    expect(screen.getByRole("menu", { name: "Actions" })).toBeInTheDocument();
    expect(button).toHaveAttribute("aria-expanded", "true");
    expect(focused()).toBe(item);
  });

  // Proves the keys walk the items only, wrapping at both ends.
  it.each<[string[], string]>([
    [["ArrowDown"], "Help"],
    [["ArrowDown", "ArrowDown"], "Delete"],
    [["ArrowDown", "ArrowDown", "ArrowDown"], "Rename"],
    [["ArrowUp"], "Delete"],
    [["End"], "Delete"],
    [["End", "Home"], "Rename"],
    [["ArrowDown", "a"], "Help"],
  ])("after %j the focus is on %s", (keys, item) => {
    const { button } = renderMenu();
    fireEvent.click(button);
    keys.forEach(press);
    expect(focused()).toBe(item);
    expect(screen.getByRole("menu")).toBeInTheDocument();
  });

  // Proves Escape and choosing an item close the menu and give the focus back to the button.
  it.each<[string, () => void, string[]]>([
    ["Escape", () => press("Escape"), []],
    [
      "Escape after the focused item went away",
      () => fireEvent.keyDown(document.body, { key: "Escape" }),
      [],
    ],
    [
      "choosing an item",
      () => fireEvent.click(screen.getByRole("menuitem", { name: "Delete" })),
      ["delete"],
    ],
  ])("%s closes it with the focus on the button", (_name, close, selected) => {
    const { button, onSelect } = renderMenu();
    fireEvent.click(button);
    close();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(button).toHaveFocus();
    expect(button).toHaveAttribute("aria-expanded", "false");
    expect(onSelect.mock.calls.flat()).toEqual(selected);
  });

  // Proves a press or the focus outside closes it, and a press inside does not.
  it.each<[string, () => void, boolean]>([
    [
      "a press outside",
      () => fireEvent.mouseDown(screen.getByRole("button", { name: "Elsewhere" })),
      false,
    ],
    ["a press inside keeps it", () => fireEvent.mouseDown(screen.getByText("Not an item")), true],
    [
      "the focus leaving closes it",
      () => act(() => screen.getByRole("button", { name: "Elsewhere" }).focus()),
      false,
    ],
    [
      "the focus moving inside keeps it",
      () => act(() => screen.getByRole("menuitem", { name: "Help" }).focus()),
      true,
    ],
  ])("%s", (_name, happen, stays) => {
    const { button } = renderMenu();
    fireEvent.click(button);
    happen();
    expect(screen.queryByRole("menu") !== null).toBe(stays);
  });

  // Proves a controlled menu asks for changes and shows what it is told.
  it("follows the caller's state when controlled", () => {
    const onOpenChange = vi.fn();
    const { button } = renderMenu({ open: true, onOpenChange });
    press("Escape");
    expect(onOpenChange).toHaveBeenLastCalledWith(false);
    expect(screen.getByRole("menu")).toBeInTheDocument();
    fireEvent.click(button);
    expect(onOpenChange).toHaveBeenLastCalledWith(false);
  });
});
