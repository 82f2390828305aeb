import { useEffect, useState } from "react";

export const SEARCH_DEBOUNCE_MS = 350;

/** The trimmed text, taken over once it has not changed for a while. */
export function useDebouncedText(text: string, delayMs = SEARCH_DEBOUNCE_MS): string {
  const [settled, setSettled] = useState(text.trim());
  useEffect(() => {
    const timer = setTimeout(() => setSettled(text.trim()), delayMs);
    return () => clearTimeout(timer);
  }, [text, delayMs]);
  return settled;
}
