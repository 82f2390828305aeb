// A delete or revoke whose target the core no longer knows has done what it
// was asked: a second tap that got through, another screen that was quicker,
// a retry after a reply that never arrived. Every delete and revoke of the UI
// sends through this, so none of them shows "not found" for something that is
// gone, and its success path refreshes the list as after any removal.
import { TovenaApiError } from "./errors.js";

/** True for a reply saying the target does not exist (status 404). */
function isAlreadyGone(error: unknown): boolean {
  return error instanceof TovenaApiError && error.status === 404;
}

/** The removal's reply, or null when the target was already gone; every other failure stays one. */
export async function goneCountsAsDone<T>(removal: Promise<T>): Promise<T | null> {
  try {
    return await removal;
  } catch (error) {
    if (isAlreadyGone(error)) return null;
    throw error;
  }
}
