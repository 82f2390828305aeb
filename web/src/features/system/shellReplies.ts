// The kiosk shell's replies as the system page reads them. They are free-form
// JSON (the runtime descriptor is written by another program), so every field
// is checked on its own: one of the wrong type counts as missing, and the card
// shows what it shows before an answer instead of failing as a whole.
export interface ComponentView {
  pid: number | null;
  status: string | null;
  restartCount: number | null;
}

export interface RuntimeView {
  supervisorPid: number | null;
  components: Record<RuntimeComponent, ComponentView | null>;
}

export const RUNTIME_COMPONENTS = ["core", "agent", "vision", "ui"] as const;
export type RuntimeComponent = (typeof RUNTIME_COMPONENTS)[number];

export interface PrerequisiteView {
  platform: string | null;
  required: boolean | null;
  installed: boolean | null;
  version: string | null;
  downloadUrl: string | null;
}

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

const whole = (value: unknown): number | null =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 ? value : null;
const textOf = (value: unknown): string | null => (typeof value === "string" ? value : null);
const flag = (value: unknown): boolean | null => (typeof value === "boolean" ? value : null);

function componentView(value: unknown): ComponentView | null {
  const fields = record(value);
  if (!fields) return null;
  return { pid: whole(fields.pid), status: textOf(fields.status), restartCount: whole(fields.restartCount) };
}

export function readRuntimeDiagnostics(reply: unknown): RuntimeView {
  const descriptor = record(record(reply)?.descriptor);
  const components = {} as RuntimeView["components"];
  for (const name of RUNTIME_COMPONENTS) components[name] = componentView(descriptor?.[name]);
  return { supervisorPid: whole(descriptor?.supervisorPid), components };
}

/** "-" without an answer; "Nicht konfiguriert" for a slot that never ran; else the status and its restarts. */
export function componentText(component: ComponentView | null): string {
  if (!component || component.status === null) return "-";
  const restarts = component.restartCount ?? 0;
  if (component.pid === null && component.status === "STOPPED" && restarts === 0) return "Nicht konfiguriert";
  return restarts > 0 ? `${component.status}, ${restarts} Neustarts` : component.status;
}

export function readPrerequisiteStatus(reply: unknown): PrerequisiteView {
  const fields = record(reply) ?? {};
  return {
    platform: textOf(fields.platform),
    required: flag(fields.visualCppRuntimeRequired),
    installed: flag(fields.visualCppRuntimeInstalled),
    version: textOf(fields.visualCppRuntimeVersion),
    downloadUrl: textOf(fields.visualCppRuntimeDownloadUrl),
  };
}

export function visualCppText(view: PrerequisiteView | undefined): string {
  if (!view || view.required === null) return "-";
  if (!view.required) return "Nicht erforderlich";
  return view.installed ? "Installiert" : "Fehlt";
}
