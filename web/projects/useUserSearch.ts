"use client";

// The member search of the creation dialog: asks 250 ms after the last key, drops replies of
// older texts, and leaves out the users already chosen.
import { useEffect, useState } from "react";
import type { UserSearchResult } from "@/api/projects";
import { searchUsers } from "@/api/users";
import { projectListDefaults } from "./projectFilters";

/** The state of the member search. */
export type UserSearchState = {
  results: UserSearchResult[];
  searching: boolean;
  failed: boolean;
  /** Whether a search for the current text has answered. */
  answered: boolean;
};

const idle: UserSearchState = { results: [], searching: false, failed: false, answered: false };

/** Search results for `text`, without the users whose ids are in `chosen`. */
export function useUserSearch(text: string, chosen: readonly string[]): UserSearchState {
  const [state, setState] = useState<UserSearchState>(idle);
  const q = text.trim();

  useEffect(() => {
    if (q === "") {
      setState(idle);
      return;
    }
    const controller = new AbortController();
    setState((current) => ({ ...current, searching: true }));
    const timer = window.setTimeout(() => {
      searchUsers(q, controller.signal).then(
        (results) => setState({ results, searching: false, failed: false, answered: true }),
        () => {
          if (!controller.signal.aborted) {
            setState({ results: [], searching: false, failed: true, answered: true });
          }
        },
      );
    }, projectListDefaults.memberSearchDelayMs);
    return () => {
      window.clearTimeout(timer);
      controller.abort();
    };
  }, [q]);

  const chosenIds = new Set(chosen);
  return { ...state, results: state.results.filter((user) => !chosenIds.has(user.id)) };
}
