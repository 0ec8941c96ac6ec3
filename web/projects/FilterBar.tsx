"use client";

// The search and filters over the project list and the meetings tab: a search field, the button
// that opens the filter bar, and the bar with one inline choice per filter, "All" first where a
// filter may be left open.
import { Search, SlidersHorizontal } from "lucide-react";
import type { ReactNode } from "react";
import { focusRing } from "@/ui/Button";

/** Classes of the search field, the buttons and the choices around a list. */
export const filterControlClass = `rounded-control border border-border bg-surface px-3 py-2 ${focusRing}`;

/** The search field over a list, named by its placeholder. */
export function ListSearch({
  label,
  value,
  onChange,
}: {
  label: string;
  value: string;
  onChange(value: string): void;
}) {
  return (
    <label className="relative min-w-48 flex-1">
      <span className="sr-only">{label}</span>
      <Search
        aria-hidden="true"
        className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted"
      />
      <input
        type="search"
        value={value}
        placeholder={label}
        onChange={(event) => onChange(event.target.value)}
        className={`${filterControlClass} w-full pl-9`}
      />
    </label>
  );
}

/** The button that opens and closes the filter bar. */
export function FilterToggle({
  label,
  open,
  onToggle,
}: {
  label: string;
  open: boolean;
  onToggle(): void;
}) {
  return (
    <button
      type="button"
      aria-expanded={open}
      onClick={onToggle}
      className={`${filterControlClass} inline-flex items-center gap-2 hover:bg-surface-muted`}
    >
      <SlidersHorizontal aria-hidden="true" className="size-4" />
      {label}
    </button>
  );
}

/** The bar that holds the choices and their clear button. */
export function FilterBar({ children }: { children: ReactNode }) {
  return (
    <div className="flex flex-wrap items-center gap-2 rounded-card border border-border bg-surface p-3">
      {children}
    </div>
  );
}

/** Properties of one filter's choice. */
export type FilterChoiceProps = {
  label: string;
  value: string;
  onChange(value: string): void;
  /** The name of "all", offered first; absent when a value must be chosen. */
  allLabel?: string;
  /** The values and their names, in order. */
  options: readonly (readonly [value: string, name: string])[];
};

/** One filter: its name, then the values it can take. */
export function FilterChoice({ label, value, onChange, allLabel, options }: FilterChoiceProps) {
  return (
    <label className="flex items-center gap-2">
      <span className="text-muted">{label}</span>
      <select
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className={filterControlClass}
      >
        {allLabel !== undefined && <option value="all">{allLabel}</option>}
        {options.map(([optionValue, name]) => (
          <option key={optionValue} value={optionValue}>
            {name}
          </option>
        ))}
      </select>
    </label>
  );
}
