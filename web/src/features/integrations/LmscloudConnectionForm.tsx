import { LmscloudConfig, type LmscloudIntegration } from "../../contract";
import { NAME_TAKEN } from "./connectionErrors";
import { ConnectionFormFrame, ConnectionFormPage, Field, NameField, PasswordField } from "./ConnectionFormParts";
import type { ConnectionFormProps } from "./integrationRegistry";
import { lmscloudOutcome } from "./integrationText";
import { useConnectionDraft } from "./useConnectionDraft";
import { useConnectionSave } from "./useConnectionSave";

interface LmscloudDraft {
  name: string;
  portalUrl: string;
  login: string;
  password: string;
}

const EMPTY: LmscloudDraft = { name: "", portalUrl: "", login: "", password: "" };

const ERROR_TEXTS = {
  [NAME_TAKEN]: "Dieser Name ist für LMSCloud bereits vergeben - bitte einen anderen wählen.",
  LMSCLOUD_PASSWORD_REQUIRED: "Ein Passwort wird benötigt.",
};

export function lmscloudInput(draft: LmscloudDraft): Record<string, unknown> {
  return {
    name: draft.name,
    portalUrl: draft.portalUrl,
    login: draft.login,
    ...(draft.password !== "" && { password: draft.password }),
  };
}

export function LmscloudConnectionForm({ integrationId }: ConnectionFormProps) {
  return (
    <ConnectionFormPage type="lmscloud" integrationId={integrationId} titles={{ create: "Neue LMSCloud-Verbindung", edit: "LMSCloud-Verbindung bearbeiten" }}>
      {(stored) => <LmscloudForm stored={stored} />}
    </ConnectionFormPage>
  );
}

function LmscloudForm({ stored }: { stored: LmscloudIntegration | null }) {
  const integrationId = stored?.id;
  const { draft, update, answer } = useConnectionDraft(stored, () => EMPTY, (connection) => ({
    ...EMPTY,
    name: connection.name,
    portalUrl: connection.portalUrl,
    login: connection.login,
  }));
  const save = useConnectionSave({
    type: "lmscloud",
    integrationId,
    schema: LmscloudConfig,
    errorTexts: ERROR_TEXTS,
    draft,
    clearSecrets: (sent) => answer(sent, { password: "" }),
  });
  const complete =
    draft.name.trim() !== "" &&
    draft.portalUrl.trim().length >= 3 &&
    draft.login.trim() !== "" &&
    (Boolean(integrationId) || draft.password !== "");

  return (
    <ConnectionFormFrame
      complete={complete}
      running={save.running}
      outcome={save.result ? lmscloudOutcome(save.result) : null}
      error={save.error}
      onSave={() => void save.saveAndTest(lmscloudInput(draft))}
    >
      <NameField value={draft.name} placeholder="z.B. Stadtbibliothek Köln" onValue={(name) => update({ name })} />
      <Field
        label="LMSCloud-Portal"
        testId="integration-portal-url-input"
        value={draft.portalUrl}
        placeholder="z.B. https://stadtbibliothek.lmscloud.net"
        onValue={(portalUrl) => update({ portalUrl })}
      />
      <Field
        label="Benutzername oder Ausweisnummer"
        testId="integration-login-input"
        autoComplete="off"
        value={draft.login}
        placeholder="Ausweisnummer"
        onValue={(login) => update({ login })}
      />
      <PasswordField value={draft.password} stored={stored?.hasPassword ?? false} onValue={(password) => update({ password })} />
    </ConnectionFormFrame>
  );
}
