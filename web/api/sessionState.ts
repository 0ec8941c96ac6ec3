// Module state shared by the API client and the session provider: whether a sign-out is under
// way, and the session counter that lets late replies see that the session they belong to ended.

let signingOut = false;
let counter = 0;
const listeners = new Set<(counter: number) => void>();

function bump(): void {
  counter += 1;
  for (const listener of listeners) listener(counter);
}

/** The current session counter. */
export function sessionCounter(): number {
  return counter;
}

/** Whether a sign-out has begun and no session has been applied since. */
export function isSigningOut(): boolean {
  return signingOut;
}

/** Marks the start of a sign-out; requests still running then throw their results away. */
export function beginSignOut(): void {
  signingOut = true;
  bump();
}

/** Marks a newly applied session. */
export function beginSession(): void {
  signingOut = false;
  bump();
}

/** Calls `listener` with each new counter value; returns the function that stops it. */
export function onSessionCounterChange(listener: (counter: number) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

let userEdits = 0;

/** How many explicit changes of the user record have been made; style fetches compare it. */
export function userEditCount(): number {
  return userEdits;
}

/** Counts an explicit change of the user record, so that a style fetch in flight cannot undo it. */
export function noteUserEdit(): void {
  userEdits += 1;
}
