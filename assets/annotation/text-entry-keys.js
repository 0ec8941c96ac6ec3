// What a key pressed in the overlay's text entry does to the entry.

// keyCode of a key that an input method is processing. WebKit reports the Enter that confirms
// a composition with this code but with isComposing already false.
const IME_PROCESSING = 229;

/** "confirm", "discard", or null when the key only edits the text (or an IME composition). */
export function textEntryAction(event) {
  if (event.isComposing || event.keyCode === IME_PROCESSING) return null;
  if (event.key === "Enter") return "confirm";
  if (event.key === "Escape") return "discard";
  return null;
}
