// Waiting until a page has stopped changing: a layout check looks at the page
// as drawn, not while cards still load, grow or move.
import { expect } from "vitest";

/**
 * Resolves once `picture` has given the same text five times in a row; null
 * (the page is still loading) never counts.
 */
export async function untilSteady(picture: () => Promise<string | null>): Promise<void> {
  let last: string | null = null;
  let steady = 0;
  await expect
    .poll(async () => {
      const now = await picture();
      steady = now !== null && now === last ? steady + 1 : 0;
      last = now;
      return steady;
    })
    .toBeGreaterThanOrEqual(5);
}
