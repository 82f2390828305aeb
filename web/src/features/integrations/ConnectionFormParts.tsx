// The pieces every connection form shares: the page that waits for the
// stored connection, the frame with its buttons and outcome, the name field
// and the write-only password field.
import type { InputHTMLAttributes, ReactNode } from "react";
import { Link, useParams } from "react-router";
import type { Integration, IntegrationType } from "../../contract";
import { LoadedRecord } from "../../ui/LoadedRecord";
import { useIntegrations } from "./integrationQueries";
import { ParentPage } from "../parent/ParentPage";
import { ParentPageHeader } from "../parent/ParentPageHeader";
import { FormError } from "../../ui/FormError";
import { Button } from "../../ui/Button";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import type { TestOutcome } from "./integrationText";

const inputClass = "min-h-12 w-full rounded-xl border border-slate-300 bg-white px-3 text-base disabled:bg-slate-100";

export interface FieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "onChange"> {
  label: string;
  testId: string;
  hint?: ReactNode;
  onValue(value: string): void;
  children?: ReactNode;
}

export function Field({ label, testId, hint, onValue, children, className, ...input }: FieldProps) {
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={testId} className="font-semibold text-slate-700">
        {label}
      </label>
      <div className="flex gap-2">
        <input id={testId} data-testid={testId} className={cn(inputClass, className)} onChange={(event) => onValue(event.target.value)} {...input} />
        {children}
      </div>
      {hint && <p className="text-sm text-slate-500">{hint}</p>}
    </div>
  );
}

export function NameField(props: { value: string; placeholder: string; hint?: string; onValue(value: string): void }) {
  return (
    <Field
      label="Name der Verbindung"
      testId="integration-name-input"
      maxLength={80}
      value={props.value}
      placeholder={props.placeholder}
      hint={props.hint}
      onValue={props.onValue}
    />
  );
}

export function PasswordField(props: { value: string; stored: boolean; onValue(value: string): void }) {
  return (
    <div className="flex flex-col gap-1">
      <Field
        label="Passwort"
        testId="integration-password-input"
        type="password"
        autoComplete="off"
        value={props.value}
        placeholder={props.stored ? "leer lassen zum Behalten" : "Passwort"}
        onValue={props.onValue}
      />
      {props.stored && (
        <p data-testid="integration-password-stored" className="text-sm font-semibold text-emerald-700">
          Gespeichert: ******** - leer lassen, um das Passwort zu behalten.
        </p>
      )}
    </div>
  );
}

type Connection<Type extends IntegrationType> = Extract<Integration, { type: Type }>;

export interface ConnectionFormPageProps<Type extends IntegrationType> {
  type: Type;
  /** The connection to edit; falls back to the route's id, none for a new one. */
  integrationId?: string;
  titles: { create: string; edit: string };
  /** The form, for the stored connection of this type or (null) a new one. */
  children(stored: Connection<Type> | null): ReactNode;
}

/** A connection's form page: a stored connection's form is drawn only once the connection has been read. */
export function ConnectionFormPage<Type extends IntegrationType>({ type, integrationId, titles, children }: ConnectionFormPageProps<Type>) {
  const routeId = useParams().integrationId;
  const id = integrationId ?? routeId;
  const list = useIntegrations();
  return (
    <ParentPage wide={false} className="max-w-3xl">
      <ParentPageHeader backTo="/parents/integrations" eyebrow="Integrationen" title={id ? titles.edit : titles.create} />
      {id ? (
        <LoadedRecord
          read={list}
          pick={(connections) => connections.find((entry): entry is Connection<Type> => entry.id === id && entry.type === type)}
          loading="Verbindung wird geladen…"
          failed="Verbindung konnte nicht geladen werden."
        >
          {(stored) => children(stored)}
        </LoadedRecord>
      ) : (
        children(null)
      )}
    </ParentPage>
  );
}

export interface ConnectionFormFrameProps {
  children: ReactNode;
  complete: boolean;
  running: boolean;
  outcome: TestOutcome | null;
  error: string | null;
  onSave(): void;
}

export function ConnectionFormFrame({ children, complete, running, outcome, error, onSave }: ConnectionFormFrameProps) {
  return (
    <Card className="flex flex-col gap-5">
      <form
        className="flex flex-col gap-5"
        onSubmit={(event) => {
          event.preventDefault();
          onSave();
        }}
      >
        {children}
        <div className="flex flex-wrap items-center gap-3">
          <Button type="submit" data-testid="integration-save-test-button" disabled={running || !complete}>
            {running ? "Speichern und prüfen..." : "Speichern und Prüfen"}
          </Button>
          {outcome?.ok && (
            <Link
              to="/parents/integrations"
              data-testid="integration-back-to-list-button"
              className="inline-flex min-h-14 items-center rounded-xl bg-slate-200 px-5 font-semibold text-slate-900 hover:bg-slate-300"
            >
              Zurück zur Liste
            </Link>
          )}
        </div>
      </form>
      {outcome && (
        <div
          data-testid="integration-test-result"
          data-ok={outcome.ok ? "true" : "false"}
          className={cn("rounded-xl p-4 font-semibold", outcome.ok ? "bg-emerald-50 text-emerald-800" : "bg-red-50 text-red-700")}
        >
          <p>{outcome.text}</p>
          {outcome.items && outcome.items.length > 0 && (
            <ul className="mt-2 list-disc pl-6 font-normal">
              {outcome.items.map((item) => (
                <li key={item}>{item}</li>
              ))}
            </ul>
          )}
        </div>
      )}
      <FormError message={error} testId="integration-form-error" />
    </Card>
  );
}
