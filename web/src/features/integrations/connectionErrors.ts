// How a failed save, test or lookup is told to the parent.
import type * as z from "zod";
import { TovenaApiError } from "../../api/errors";

/** The special text of the first code the error names (in its message or as its code), else its message. */
export function connectionErrorText(error: unknown, texts: Readonly<Record<string, string>>): string {
  const message = error instanceof Error ? error.message : "";
  const code = error instanceof TovenaApiError ? error.code : "";
  for (const [known, text] of Object.entries(texts)) {
    if (message.includes(known) || code === known) return text;
  }
  return message || "Speichern fehlgeschlagen.";
}

/** A failed input check as one error: the first issue's message, never the checker's whole report. */
export function inputCheckError(error: z.ZodError): Error {
  return new Error(error.issues[0]?.message ?? "Speichern fehlgeschlagen.");
}

export const NAME_TAKEN = "INTEGRATION_NAME_TAKEN";
