// Requests to the local annotation API of the desktop host.

/** Sends one operation with a JSON body; resolves to the fetch Response (rejects if unsent). */
export function annotationRequest(operation, body = {}) {
  return fetch(`/desktop-api/annotation/${operation}`, {
    method: "POST",
    headers: { "X-Tavrel-Desktop": "1", "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
}

/** Sends one operation; resolves to the annotation state, or null on any failure. */
export async function annotationState(operation, body = {}) {
  try {
    const response = await annotationRequest(operation, body);
    if (!response.ok) return null;
    return await response.json();
  } catch (error) {
    console.warn(`annotation ${operation} failed`, error);
    return null;
  }
}
