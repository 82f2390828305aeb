// Colours and times of the library overview.
import { shiftDateKey } from "../shared/germanFormats";

export type DueTone = "red" | "amber" | "grey";

/** Red when the next return lies before today, amber up to two days after it; dates compared as YYYY-MM-DD. */
export function dueTone(nextDueDate: string, today: string): DueTone {
  if (nextDueDate < today) return "red";
  return nextDueDate <= shiftDateKey(today, 2) ? "amber" : "grey";
}

/**
 * When an account was last brought up to date: its own fetch time, else the
 * time the data was made. Never the moment of drawing, which would make old
 * data look fresh.
 */
export function updatedAt(lastFetchedAt: string | null, generatedAt: string): string {
  return lastFetchedAt ?? generatedAt;
}

/** The loan list collapses only under a shown overview. */
export function collapsible(showOverview: boolean, expandable: boolean): boolean {
  return showOverview && expandable;
}
