import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { DialogActions, ModalDialog } from "./ModalDialog";

/** Two dialogs that open together, as the dashboard's release notes and preferences can. */
function TwoDialogs({
  onCloseFirst,
  onCloseSecond,
}: {
  onCloseFirst(): void;
  onCloseSecond(): void;
}) {
  const [first, setFirst] = useState(true);
  const [second, setSecond] = useState(true);
  return (
    <>
      {first ? (
        <ModalDialog
          title="First"
          closeLabel="Close first"
          onClose={() => {
            onCloseFirst();
            setFirst(false);
          }}
        >
          <button type="button">First action</button>
        </ModalDialog>
      ) : null}
      {second ? (
        <ModalDialog
          title="Second"
          closeLabel="Close second"
          onClose={() => {
            onCloseSecond();
            setSecond(false);
          }}
        >
          <input aria-label="Second field" />
          <button type="button">Second action</button>
        </ModalDialog>
      ) : null}
    </>
  );
}

describe("ModalDialog", () => {
  // Proves only the newest dialog shows and hears Escape; the one beneath follows after it closes.
  it("shows one dialog at a time and lets Escape reach only the top one", async () => {
    const onCloseFirst = vi.fn();
    const onCloseSecond = vi.fn();
    render(<TwoDialogs onCloseFirst={onCloseFirst} onCloseSecond={onCloseSecond} />);
    expect(await screen.findByRole("dialog", { name: "Second" })).toBeInTheDocument();
    expect(screen.getAllByRole("dialog")).toHaveLength(1);

    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(onCloseSecond).toHaveBeenCalledTimes(1);
    expect(onCloseFirst).not.toHaveBeenCalled();
    expect(await screen.findByRole("dialog", { name: "First" })).toBeInTheDocument();
    expect(screen.getAllByRole("dialog")).toHaveLength(1);

    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(onCloseFirst).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  // Proves Tab and Shift+Tab wrap around inside the panel instead of leaving it.
  it("keeps the focus inside the dialog", async () => {
    render(
      <>
        <button type="button">Behind</button>
        <ModalDialog title="Only" closeLabel="Close" onClose={() => undefined}>
          <button type="button">Save</button>
        </ModalDialog>
      </>,
    );
    const dialog = await screen.findByRole("dialog", { name: "Only" });
    await act(async () => undefined);
    expect(dialog).toHaveFocus();

    const close = screen.getByRole("button", { name: "Close" });
    const save = screen.getByRole("button", { name: "Save" });
    fireEvent.keyDown(dialog, { key: "Tab" });
    expect(close).toHaveFocus();
    save.focus();
    fireEvent.keyDown(save, { key: "Tab" });
    expect(close).toHaveFocus();
    fireEvent.keyDown(close, { key: "Tab", shiftKey: true });
    expect(save).toHaveFocus();
  });

  // Proves the focus returns to what had it before the dialog opened.
  it("gives the focus back when it closes", async () => {
    function Opener() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
          {open ? (
            <ModalDialog title="Opened" closeLabel="Close" onClose={() => setOpen(false)}>
              <p>Body</p>
            </ModalDialog>
          ) : null}
        </>
      );
    }
    render(<Opener />);
    const opener = screen.getByRole("button", { name: "Open" });
    opener.focus();
    fireEvent.click(opener);
    await screen.findByRole("dialog", { name: "Opened" });
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
  });
});

describe("DialogActions", () => {
  // Proves the submit button waits both for a running save and for a form that lacks something,
  // and that the save error is announced above the buttons.
  it.each<[boolean, boolean | undefined, string | null, boolean]>([
    [false, undefined, null, false],
    [true, undefined, null, true],
    [false, true, "Could not save.", true],
    [false, false, "Could not save.", false],
  ])("busy %s, incomplete %s, error %s", (busy, incomplete, error, disabled) => {
    const dismiss = vi.fn();
    render(
      <form>
        <DialogActions
          error={error}
          dismissLabel="Cancel"
          onDismiss={dismiss}
          submitLabel="Save"
          busy={busy}
          incomplete={incomplete}
        />
      </form>,
    );
    expect(screen.getByRole("button", { name: "Save" })).toHaveProperty("disabled", disabled);
    expect(screen.queryByRole("alert")?.textContent ?? null).toBe(error);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(dismiss).toHaveBeenCalledTimes(1);
  });
});
