// What the update card says, from the update state, the install status and
// the requests in flight.
import type { CoreUpdateInstallStatus, CoreUpdateState } from "../../api/system";

/** Phases in which no install runs; any other phase means one is running. */
const RESTING_PHASES = new Set(["idle", "staged", "failed"]);

export function installRunning(phase: unknown): boolean {
  return typeof phase === "string" && !RESTING_PHASES.has(phase);
}

export interface UpdateInputs {
  state: CoreUpdateState | undefined;
  stateLoading: boolean;
  install: CoreUpdateInstallStatus | undefined;
  starting: boolean;
  mayUpdate: boolean;
}

export interface UpdateView {
  current: string;
  latest: string;
  status: string;
  configMissing: boolean;
  running: boolean;
  runningText: string | null;
  failedText: string | null;
  restartText: string | null;
  showInstall: boolean;
  showRestart: boolean;
}

const textOr = (value: unknown, fallback: string) => (typeof value === "string" && value !== "" ? value : fallback);

export function updateView({ state, stateLoading, install, starting, mayUpdate }: UpdateInputs): UpdateView {
  const running = starting || installRunning(install?.phase);
  const restartRequired = install?.restartRequired === true || state?.restartRequired === true;
  let status: string;
  if (!state) status = stateLoading ? "Prüfe" : "-";
  else if (state.configured === false) status = "Nicht konfiguriert";
  else if (state.updateAvailable === true) status = "Update verfügbar";
  else status = "Du bist auf dem neuesten Stand";
  return {
    current: textOr(state?.currentVersion, "-"),
    latest: textOr(state?.latestVersion, "-"),
    status,
    configMissing: state?.configured === false,
    running,
    runningText: running
      ? starting
        ? "Update wird gestartet"
        : textOr(install?.phaseText, "Update wird vorbereitet")
      : null,
    failedText: install?.phase === "failed" ? textOr(install.error, "Update konnte nicht installiert werden.") : null,
    restartText: restartRequired
      ? `Version ${textOr(install?.targetVersion, textOr(state?.latestVersion, "-"))} wurde bereitgestellt. Neustart erforderlich.`
      : null,
    showInstall: mayUpdate && state?.configured === true && state.updateAvailable === true && !restartRequired,
    showRestart: restartRequired,
  };
}
