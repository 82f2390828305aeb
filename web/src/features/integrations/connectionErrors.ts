// How a failed save, test or lookup is told to the parent: the shared error
// sentences, with the service's own texts for its codes.
import { errorText } from "../../api/errorText";

/** How the connection forms name their fields where the shared labels are too general. */
export const CONNECTION_FIELDS = { name: "Name der Verbindung", schoolUrl: "Schul-URL (WebUntis-Portal)", portalUrl: "Portal-URL" };

/** The service's text of the first code the error names, else the shared sentence for it. */
export function connectionErrorText(error: unknown, texts: Readonly<Record<string, string>>): string {
  return errorText(error, { texts, fields: CONNECTION_FIELDS, fallback: "Speichern fehlgeschlagen." });
}

export const NAME_TAKEN = "INTEGRATION_NAME_TAKEN";
