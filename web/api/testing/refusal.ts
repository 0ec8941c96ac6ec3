// A refused request as the API client hands it over, for tests of code that reads its reply.

/** An error carrying the reply's `status` and body under `response`, as the HTTP client's errors do. */
export function refusal(status: number, data: unknown = {}): Error {
  return Object.assign(new Error(`request failed with status ${status}`), {
    isAxiosError: true,
    response: { status, data },
  });
}
