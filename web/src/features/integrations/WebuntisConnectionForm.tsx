import { WebuntisConfig, type WebuntisIntegration } from "../../contract";
import { NAME_TAKEN } from "./connectionErrors";
import { ConnectionFormFrame, ConnectionFormPage, Field, NameField, PasswordField } from "./ConnectionFormParts";
import type { ConnectionFormProps } from "./integrationRegistry";
import { webuntisOutcome } from "./integrationText";
import { useConnectionDraft } from "./useConnectionDraft";
import { useConnectionSave } from "./useConnectionSave";

interface WebuntisDraft {
  name: string;
  schoolUrl: string;
  school: string;
  username: string;
  password: string;
  mobileKey: string;
  clearMobileKey: boolean;
}

const EMPTY: WebuntisDraft = { name: "", schoolUrl: "", school: "", username: "", password: "", mobileKey: "", clearMobileKey: false };

const ERROR_TEXTS = {
  [NAME_TAKEN]: "Dieser Name ist für WebUntis bereits vergeben - bitte einen anderen wählen.",
  WEBUNTIS_PASSWORD_REQUIRED: "Ein Passwort oder Mobile-Schlüssel wird benötigt.",
};

export function webuntisInput(draft: WebuntisDraft): Record<string, unknown> {
  const key = draft.mobileKey.trim();
  return {
    name: draft.name,
    schoolUrl: draft.schoolUrl,
    school: draft.school,
    username: draft.username,
    ...(draft.password !== "" && { password: draft.password }),
    ...(key !== "" && { mobileKey: key }),
    ...(key === "" && draft.clearMobileKey && { clearMobileKey: true }),
  };
}

export function WebuntisConnectionForm({ integrationId }: ConnectionFormProps) {
  return (
    <ConnectionFormPage type="webuntis" integrationId={integrationId} titles={{ create: "Neue WebUntis-Verbindung", edit: "WebUntis-Verbindung bearbeiten" }}>
      {(stored) => <WebuntisForm stored={stored} />}
    </ConnectionFormPage>
  );
}

function WebuntisForm({ stored }: { stored: WebuntisIntegration | null }) {
  const integrationId = stored?.id;
  const { draft, update, answer } = useConnectionDraft(stored, () => EMPTY, (connection) => ({
    ...EMPTY,
    name: connection.name,
    schoolUrl: connection.schoolUrl,
    school: connection.school,
    username: connection.username,
  }));
  const save = useConnectionSave({
    type: "webuntis",
    integrationId,
    schema: WebuntisConfig,
    errorTexts: ERROR_TEXTS,
    draft,
    clearSecrets: (sent) => answer(sent, { password: "", mobileKey: "" }),
  });
  const keyTyped = draft.mobileKey !== "";
  const complete =
    draft.name.trim() !== "" &&
    draft.schoolUrl.trim().length >= 3 &&
    draft.school.trim() !== "" &&
    draft.username.trim() !== "" &&
    (Boolean(integrationId) || draft.password !== "" || draft.mobileKey.trim() !== "");

  return (
    <ConnectionFormFrame
      complete={complete}
      running={save.running}
      outcome={save.result ? webuntisOutcome(save.result) : null}
      error={save.error}
      onSave={() => void save.saveAndTest(webuntisInput(draft))}
    >
      <NameField
        value={draft.name}
        placeholder="z.B. Grundschule am Park"
        hint="Der Name erscheint als Überschrift im Stundenplan-Widget und muss pro WebUntis-Typ eindeutig sein."
        onValue={(name) => update({ name })}
      />
      <Field
        label="Schul-URL (WebUntis-Portal)"
        testId="integration-school-url-input"
        value={draft.schoolUrl}
        placeholder="z.B. https://herakles.webuntis.com"
        onValue={(schoolUrl) => update({ schoolUrl })}
      />
      <Field label="Schul-Kürzel" testId="integration-school-input" value={draft.school} placeholder="z.B. gs-am-park" onValue={(school) => update({ school })} />
      <Field
        label="Benutzername"
        testId="integration-username-input"
        autoComplete="off"
        value={draft.username}
        placeholder="z.B. ben.berger"
        onValue={(username) => update({ username })}
      />
      <PasswordField value={draft.password} stored={stored?.hasPassword ?? false} onValue={(password) => update({ password })} />
      <div className="flex flex-col gap-2">
        <Field
          label="Mobile-Schlüssel (optional, aus dem QR-Code)"
          testId="integration-mobile-key-input"
          type="password"
          autoComplete="off"
          value={draft.mobileKey}
          placeholder={stored?.hasMobileKey ? "leer lassen zum Behalten" : "z.B. Schlüssel aus dem WebUntis-Mobile-Zugang"}
          onValue={(mobileKey) => update({ mobileKey, clearMobileKey: false })}
          hint="Wenn das Passwort nicht funktioniert (z.B. nur Mobile-Zugang per QR-Code): den Schlüssel aus dem Mobile-Berechtigungsnachweis der WebUntis-Kontoeinstellungen hier eintragen. Er wird verschlüsselt gespeichert; die Anmeldung läuft dann tokenbasiert ohne Passwort."
        />
        {stored?.hasMobileKey && (
          <>
            <p data-testid="integration-mobile-key-stored" className="text-sm font-semibold text-emerald-700">
              Gespeicherter Mobile-Token: ******** - leer lassen, um ihn zu behalten.
            </p>
            <label className="flex min-h-12 items-center gap-3 font-semibold text-slate-700">
              <input
                type="checkbox"
                className="size-6"
                data-testid="integration-clear-mobile-key-input"
                checked={draft.clearMobileKey}
                disabled={keyTyped}
                onChange={(event) => update({ clearMobileKey: event.target.checked })}
              />
              Mobile-Schlüssel entfernen
            </label>
          </>
        )}
      </div>
    </ConnectionFormFrame>
  );
}
