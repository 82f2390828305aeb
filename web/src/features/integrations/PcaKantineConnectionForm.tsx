import { PcaKantineConfig, type PcaKantineIntegration } from "../../contract";
import { Button } from "../../ui/Button";
import { NAME_TAKEN } from "./connectionErrors";
import { ConnectionFormFrame, ConnectionFormPage, Field, NameField, PasswordField } from "./ConnectionFormParts";
import { useResolvePcaKantineClientId } from "./integrationQueries";
import type { ConnectionFormProps } from "./integrationRegistry";
import { pcaKantineOutcome } from "./integrationText";
import { useConnectionDraft } from "./useConnectionDraft";
import { useConnectionSave } from "./useConnectionSave";

interface PcaKantineDraft {
  name: string;
  schoolNumber: string;
  portalUrl: string;
  clientId: string;
  username: string;
  password: string;
}

const EMPTY: PcaKantineDraft = { name: "", schoolNumber: "", portalUrl: "", clientId: "", username: "", password: "" };

const ERROR_TEXTS = {
  [NAME_TAKEN]: "Dieser Name ist für PCA Kantine bereits vergeben - bitte einen anderen wählen.",
  PCA_KANTINE_PASSWORD_REQUIRED: "Ein Passwort wird benötigt.",
  PCA_KANTINE_SCHOOL_NUMBER_OR_PORTAL_URL_REQUIRED: "Schul-Nr. oder Portal-URL wird benötigt.",
  PCA_KANTINE_CLIENT_ID_LOOKUP_FAILED: "Client-ID konnte nicht abgefragt werden.",
};

export function pcaKantineInput(draft: PcaKantineDraft): Record<string, unknown> {
  return {
    name: draft.name,
    schoolNumber: draft.schoolNumber,
    portalUrl: draft.portalUrl,
    ...(draft.clientId.trim() !== "" && { clientId: Number(draft.clientId) }),
    username: draft.username,
    ...(draft.password !== "" && { password: draft.password }),
  };
}

/** A typed portal address stays; a blank one takes the looked-up domain, if there is one. */
export function portalAfterLookup(portalUrl: string, clientDomain: string | null): string {
  if (portalUrl.trim() !== "" || !clientDomain) return portalUrl;
  return `https://${clientDomain}`;
}

export function PcaKantineConnectionForm({ integrationId }: ConnectionFormProps) {
  return (
    <ConnectionFormPage type="pca_kantine" integrationId={integrationId} titles={{ create: "Neue PCA-Kantine-Verbindung", edit: "PCA-Kantine-Verbindung bearbeiten" }}>
      {(stored) => <PcaKantineForm stored={stored} />}
    </ConnectionFormPage>
  );
}

function PcaKantineForm({ stored }: { stored: PcaKantineIntegration | null }) {
  const integrationId = stored?.id;
  const { draft, update, answer } = useConnectionDraft(stored, () => EMPTY, (connection) => ({
    ...EMPTY,
    name: connection.name,
    schoolNumber: connection.schoolNumber ?? "",
    portalUrl: connection.portalUrl ?? "",
    clientId: connection.clientId === null ? "" : String(connection.clientId),
    username: connection.username,
  }));
  const save = useConnectionSave({
    type: "pca_kantine",
    integrationId,
    schema: PcaKantineConfig,
    errorTexts: ERROR_TEXTS,
    draft,
    clearSecrets: (sent) => answer(sent, { password: "" }),
  });
  const lookup = useResolvePcaKantineClientId();
  const complete =
    draft.name.trim() !== "" &&
    (draft.schoolNumber.trim() !== "" || draft.portalUrl.trim() !== "") &&
    draft.username.trim() !== "" &&
    (Boolean(integrationId) || draft.password !== "");

  const resolveClientId = () => {
    const atTap = draft;
    lookup.mutate(atTap.schoolNumber, {
      onSuccess: (found) => {
        // Typing goes on while the core looks the school up: only untouched fields take its answer.
        answer(atTap, { clientId: String(found.clientId), portalUrl: portalAfterLookup(atTap.portalUrl, found.clientDomain) }, { askedWith: ["schoolNumber"] });
        save.clearError();
      },
      onError: save.fail,
    });
  };

  return (
    <ConnectionFormFrame
      complete={complete}
      running={save.running}
      outcome={save.result ? pcaKantineOutcome(save.result) : null}
      error={save.error}
      onSave={() => void save.saveAndTest(pcaKantineInput(draft))}
    >
      <NameField value={draft.name} placeholder="z.B. Mensa Grundschule" onValue={(name) => update({ name })} />
      <Field
        label="Schul-Nr."
        testId="integration-school-number-input"
        value={draft.schoolNumber}
        placeholder="z.B. 4711"
        onValue={(schoolNumber) => update({ schoolNumber })}
      >
        <Button
          variant="secondary"
          data-testid="integration-resolve-client-id-button"
          className="min-h-12 shrink-0"
          disabled={draft.schoolNumber.trim() === "" || draft.clientId !== "" || lookup.isPending}
          onClick={resolveClientId}
        >
          {lookup.isPending ? "Frage ab..." : "Client-ID abfragen"}
        </Button>
      </Field>
      <Field
        label="Portal-URL"
        testId="integration-portal-url-input"
        value={draft.portalUrl}
        placeholder="z.B. https://schule.pca-kantine.example"
        hint="Schul-Nr. oder Portal-URL reicht. Beides darf gespeichert werden."
        onValue={(portalUrl) => update({ portalUrl })}
      />
      <Field
        label="Client-ID"
        testId="integration-client-id-input"
        type="number"
        min={1}
        step={1}
        value={draft.clientId}
        placeholder="wird aus der Schul-Nr. abgefragt"
        onValue={(clientId) => update({ clientId })}
      />
      <Field
        label="Benutzername"
        testId="integration-username-input"
        autoComplete="off"
        value={draft.username}
        placeholder="Benutzername"
        onValue={(username) => update({ username })}
      />
      <PasswordField value={draft.password} stored={stored?.hasPassword ?? false} onValue={(password) => update({ password })} />
    </ConnectionFormFrame>
  );
}
