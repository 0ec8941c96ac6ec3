"use client";

// The answer list under a member search field: the failure, "no match", or the users to pick,
// with a spinner while a search runs.
import { Loader2 } from "lucide-react";
import type { UserSearchResult } from "@/api/projects";
import type { UserSearchState } from "./useUserSearch";

/** Properties of the answer list. */
export type UserSearchResultsProps = {
  search: UserSearchState;
  texts: { usersFailed: string; noMatchingUsers: string };
  /** Whether picking is blocked, e.g. while a change is saved. */
  disabled?: boolean;
  onPick(user: UserSearchResult): void;
};

/** The users a search found, each a button that picks it. */
export function UserSearchResults({ search, texts, disabled, onPick }: UserSearchResultsProps) {
  return (
    <div className="rounded-control border border-border">
      {search.failed ? (
        <p role="alert" className="px-3 py-2 text-danger">
          {texts.usersFailed}
        </p>
      ) : search.answered && search.results.length === 0 && !search.searching ? (
        <p className="px-3 py-2 text-muted">{texts.noMatchingUsers}</p>
      ) : (
        <ul>
          {search.results.map((user) => (
            <li key={user.id}>
              <button
                type="button"
                disabled={disabled}
                onClick={() => onPick(user)}
                className="flex w-full flex-col px-3 py-2 text-left hover:bg-surface-muted focus-visible:bg-surface-muted focus-visible:outline-none"
              >
                <span className="font-medium">{user.name || user.email}</span>
                {user.email && <span className="text-caption text-muted">{user.email}</span>}
              </button>
            </li>
          ))}
          {search.searching && (
            <li className="flex justify-center px-3 py-2 text-muted">
              <Loader2 aria-hidden="true" className="size-4 animate-spin" />
            </li>
          )}
        </ul>
      )}
    </div>
  );
}
