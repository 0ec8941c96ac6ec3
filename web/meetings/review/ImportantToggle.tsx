"use client";

// The star that marks a transcript row as important.
import { Star } from "lucide-react";
import { focusRing } from "@/ui/Button";

export function ImportantToggle({
  marked,
  onToggle,
  label,
}: {
  marked: boolean;
  onToggle(): void;
  label: string;
}) {
  return (
    <button
      type="button"
      aria-pressed={marked}
      aria-label={label}
      title={label}
      onClick={onToggle}
      className={`rounded-control p-1 align-middle hover:bg-surface-muted ${focusRing} ${marked ? "text-amber-500" : "text-muted"}`}
    >
      <Star size={14} fill={marked ? "currentColor" : "none"} aria-hidden />
    </button>
  );
}
