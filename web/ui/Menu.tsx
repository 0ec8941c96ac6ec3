"use client";

// A button that opens a menu. Opening moves the focus into the menu; the arrow keys, Home and End
// move between its items; Escape or choosing an item closes it and puts the focus back on the
// button; a press outside it or the focus leaving it closes it.
import Link from "next/link";
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useId,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import { focusRing } from "./Button";

/** Properties of a menu. */
export type MenuProps = {
  /** The menu's name; also the button's when `buttonLabel` is not given. */
  label: string;
  buttonLabel?: string;
  /** What the button shows (an icon, a picture and a name). */
  button: ReactNode;
  buttonClassName: string;
  /** The open menu's place and look. */
  className: string;
  /** Open or closed as the caller says; the menu keeps its own state when not given. */
  open?: boolean;
  /** Called with the wanted state when the button is pressed or the menu closes itself. */
  onOpenChange?(open: boolean): void;
  children: ReactNode;
};

/** The look of a plain item. */
export const menuItemClass = `block w-full px-3 py-2 text-left hover:bg-surface-muted ${focusRing}`;

const ITEM = '[role="menuitem"], [role="menuitemradio"], [role="menuitemcheckbox"]';

/** How an item closes the menu it is in. */
const MenuClose = createContext<() => void>(() => undefined);

/** The button and, while open, its menu. */
export function Menu(props: MenuProps) {
  const { open: openProp, onOpenChange } = props;
  const [ownOpen, setOwnOpen] = useState(false);
  const open = openProp ?? ownOpen;
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLDivElement>(null);
  // Which item takes the focus when the menu opens.
  const focusOnOpen = useRef<"first" | "last">("first");
  const listId = useId();

  const setOpen = useCallback(
    (next: boolean) => {
      if (openProp === undefined) setOwnOpen(next);
      onOpenChange?.(next);
    },
    [openProp, onOpenChange],
  );
  const closeToButton = useCallback(() => {
    setOpen(false);
    button.current?.focus();
  }, [setOpen]);

  useEffect(() => {
    if (!open) return;
    const items = menuItems(list.current);
    const target = focusOnOpen.current === "last" ? items.at(-1) : items[0];
    (target ?? list.current)?.focus();
    focusOnOpen.current = "first";
  }, [open]);

  // Escape counts wherever the focus is, even after the focused item went away (a "mark read").
  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const closeOnEscape = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      closeToButton();
    };
    document.addEventListener("mousedown", closeOutside);
    document.addEventListener("keydown", closeOnEscape);
    return () => {
      document.removeEventListener("mousedown", closeOutside);
      document.removeEventListener("keydown", closeOnEscape);
    };
  }, [open, setOpen, closeToButton]);

  const onButtonKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    focusOnOpen.current = event.key === "ArrowUp" ? "last" : "first";
    if (open) moveFocus(list.current, focusOnOpen.current === "last" ? "End" : "Home");
    else setOpen(true);
  };
  const onMenuKeyDown = (event: KeyboardEvent) => {
    if (moveFocus(list.current, event.key)) event.preventDefault();
  };

  return (
    <div
      ref={root}
      className="relative"
      onBlur={(event) => {
        const next = event.relatedTarget;
        if (open && next !== null && !root.current?.contains(next)) setOpen(false);
      }}
    >
      <button
        ref={button}
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-label={props.buttonLabel ?? props.label}
        onClick={() => setOpen(!open)}
        onKeyDown={onButtonKeyDown}
        className={props.buttonClassName}
      >
        {props.button}
      </button>
      {open && (
        <div
          ref={list}
          id={listId}
          role="menu"
          aria-label={props.label}
          tabIndex={-1}
          onKeyDown={onMenuKeyDown}
          className={props.className}
        >
          <MenuClose.Provider value={closeToButton}>{props.children}</MenuClose.Provider>
        </div>
      )}
    </div>
  );
}

/** The menu's items in order. */
function menuItems(menu: HTMLElement | null): HTMLElement[] {
  return menu === null ? [] : Array.from(menu.querySelectorAll<HTMLElement>(ITEM));
}

/** Moves the focus for an arrow, Home or End key; false for any other key. */
function moveFocus(menu: HTMLElement | null, key: string): boolean {
  const items = menuItems(menu);
  if (items.length === 0) return ["ArrowDown", "ArrowUp", "Home", "End"].includes(key);
  const current = items.indexOf(document.activeElement as HTMLElement);
  const last = items.length - 1;
  const next: Record<string, number> = {
    ArrowDown: current < 0 || current === last ? 0 : current + 1,
    ArrowUp: current <= 0 ? last : current - 1,
    Home: 0,
    End: last,
  };
  const index = next[key];
  if (index === undefined) return false;
  items[index]!.focus();
  return true;
}

/** An item that runs an action here; the menu closes first. */
export function MenuItem({
  onSelect,
  className = menuItemClass,
  children,
}: {
  onSelect(): void;
  className?: string;
  children: ReactNode;
}) {
  const close = useContext(MenuClose);
  return (
    <button
      type="button"
      role="menuitem"
      onClick={() => {
        close();
        onSelect();
      }}
      className={className}
    >
      {children}
    </button>
  );
}

/** An item that opens a page of the client; the menu closes as it goes. */
export function MenuLink({
  href,
  className = menuItemClass,
  children,
}: {
  href: string;
  className?: string;
  children: ReactNode;
}) {
  const close = useContext(MenuClose);
  return (
    <Link role="menuitem" href={href} onClick={close} className={className}>
      {children}
    </Link>
  );
}
