import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class values; on a Tailwind conflict the later class wins, so a caller's class beats a default. */
export function cn(...values: ClassValue[]): string {
  return twMerge(clsx(values));
}
