// How a failed save, test or lookup is told to the parent: the shared error
// sentences, with the service's own texts for its codes.
import { errorText, type ErrorTextOptions } from "../../api/errorText";

/** How the connection forms name their fields where the shared labels are too general. */
const CONNECTION_FIELDS = { name: "Name der Verbindung", schoolUrl: "Schul-URL (WebUntis-Portal)", portalUrl: "Portal-URL" };

/** How a connection form words a failure: the service's own texts for its codes, the form's names for its fields. */
export function connectionErrorOptions(texts: Readonly<Record<string, string>>): ErrorTextOptions {
  return { texts, fields: CONNECTION_FIELDS, fallback: "Speichern fehlgeschlagen." };
}

/** The service's text of the first code the error names, else the shared sentence for it. */
export function connectionErrorText(error: unknown, texts: Readonly<Record<string, string>>): string {
  return errorText(error, connectionErrorOptions(texts));
}

export const NAME_TAKEN = "INTEGRATION_NAME_TAKEN";
