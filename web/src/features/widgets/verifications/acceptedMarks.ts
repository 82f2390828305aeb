// The "Akzeptiert" marks of the verification widget: set when a parent
// accepts, cleared again when the request does not go through, so a failed
// verification never looks done.
import { useState } from "react";

export const taskMark = (id: string) => `task:${id}`;
export const routineMark = (id: string) => `routine:${id}`;

export function useAcceptedMarks() {
  const [marks, setMarks] = useState<ReadonlySet<string>>(() => new Set());
  const change = (key: string, on: boolean) =>
    setMarks((current) => {
      const next = new Set(current);
      if (on) next.add(key);
      else next.delete(key);
      return next;
    });
  return {
    has: (key: string) => marks.has(key),
    /** Marks the item and runs the request; a request that does not go through takes the mark away. */
    accept(key: string, request: () => Promise<boolean>) {
      change(key, true);
      request().then(
        (done) => {
          if (!done) change(key, false);
        },
        () => change(key, false),
      );
    },
  };
}
