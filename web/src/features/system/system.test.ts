import { describe, expect, it } from "vitest";
import type { User } from "../../contract";
import { jobText, providerLine, readDiagnostics, statusLine } from "./diagnosticsView";
import { componentText, readPrerequisiteStatus, readRuntimeDiagnostics, visualCppText } from "./shellReplies";
import { errorText } from "../../api/errorText";
import { TovenaApiError } from "../../api/errors";
import { systemRights } from "./systemRights";
import { installRunning, updateView } from "./updateView";

const user = (permissions: string[]) => ({ id: "u", permissions }) as unknown as User;

describe("system rights", () => {
  it.each([
    [["admin"], { backup: true, update: true, sync: true, runtimeShutdown: false, runtimeRestart: false }],
    [["admin.runtimeShutdown"], { backup: false, update: false, sync: false, runtimeShutdown: true, runtimeRestart: false }],
    [["admin.backup", "admin.runtimeRestart"], { backup: true, update: false, sync: false, runtimeShutdown: false, runtimeRestart: true }],
  ])("%j", (permissions, rights) => {
    expect(systemRights([user(permissions)], "u")).toEqual(rights);
  });

  it("grants nothing while the session user is not in the list", () => {
    expect(systemRights([user(["admin"])], "other")).toEqual(systemRights(undefined, "u"));
    expect(Object.values(systemRights(undefined, "u")).some(Boolean)).toBe(false);
  });
});

describe("runtime diagnostics", () => {
  const reply = {
    runtimeFile: "/x/runtime/runtime.json",
    descriptor: {
      supervisorPid: 4242,
      core: { pid: 10, status: "READY", restartCount: 2 },
      agent: { pid: null, status: "STOPPED", restartCount: 0 },
      vision: { pid: "7", status: 5, restartCount: "x" },
      ui: { pid: 11, status: "READY", restartCount: 0 },
    },
  };

  it("reads each component on its own; a field of the wrong type counts as missing", () => {
    const view = readRuntimeDiagnostics(reply);
    expect(view.supervisorPid).toBe(4242);
    expect(RUNTIME_TEXTS(view)).toEqual(["READY, 2 Neustarts", "Nicht konfiguriert", "-", "READY"]);
  });

  it.each([null, 3, "text", [], { descriptor: [] }, { descriptor: { supervisorPid: -1, core: "x" } }])(
    "a reply of another shape (%j) shows the values from before an answer",
    (odd) => {
      const view = readRuntimeDiagnostics(odd);
      expect(view.supervisorPid).toBeNull();
      expect(RUNTIME_TEXTS(view)).toEqual(["-", "-", "-", "-"]);
    },
  );

  function RUNTIME_TEXTS(view: ReturnType<typeof readRuntimeDiagnostics>) {
    return (["core", "agent", "vision", "ui"] as const).map((name) => componentText(view.components[name]));
  }
});

describe("prerequisite status", () => {
  it.each([
    [undefined, "-"],
    [{ visualCppRuntimeRequired: false, visualCppRuntimeInstalled: true }, "Nicht erforderlich"],
    [{ visualCppRuntimeRequired: true, visualCppRuntimeInstalled: true }, "Installiert"],
    [{ visualCppRuntimeRequired: true, visualCppRuntimeInstalled: false }, "Fehlt"],
    [{ visualCppRuntimeRequired: "yes" }, "-"],
  ])("%j → %s", (reply, text) => {
    expect(visualCppText(reply === undefined ? undefined : readPrerequisiteStatus(reply))).toBe(text);
  });
});

describe("diagnostics", () => {
  it("falls back field by field", () => {
    const view = readDiagnostics({ connectivity: 3, pendingSyncCount: "7", failedSyncCount: 2 } as never);
    expect([view.connectivity, view.pending, view.failed, view.hasSync, view.recent]).toEqual(["ONLINE", 0, 2, false, null]);
  });

  it("prints the sync lines and jobs", () => {
    const view = readDiagnostics({
      sync: {
        statusCounts: { PENDING: 1, RUNNING: 0, RETRY_WAIT: 2, DONE: 3, FAILED: 4 },
        providerCounts: { GOOGLE: 2, LMSCLOUD: 1 },
        oldestOpenJob: { provider: "GOOGLE", entityName: null, entityId: "evt-1", status: "PENDING" } as never,
        latestFailedJob: { provider: "LMSCLOUD", entityName: "Bücherei", entityId: "x", status: "FAILED" } as never,
      },
      events: { bus: { recent: [] } },
    });
    expect(statusLine(view)).toBe("Offen 1, läuft 0, wartet 2, fertig 3, Fehler 4");
    expect(providerLine(view)).toBe("GOOGLE 2, LMSCLOUD 1");
    expect(jobText(view.oldestOpenJob)).toBe("GOOGLE · evt-1 · PENDING");
    expect(jobText(view.latestFailedJob)).toBe("LMSCLOUD · Bücherei · FAILED");
    expect(view.recent).toEqual([]);
    expect(providerLine(readDiagnostics({ sync: { providerCounts: {} } }))).toBe("-");
  });
});

describe("shutdown error text", () => {
  it.each([
    ["403 RUNTIME_SHUTDOWN_PIN_INVALID", "PIN falsch."],
    ["RUNTIME_SUPERVISOR_NOT_AVAILABLE: no", "Die Anwendung läuft nicht unter dem Supervisor."],
    ["RUNTIME_SHUTDOWN_PERMISSION_REQUIRED", "Dieses Elternkonto darf die Anwendung nicht beenden."],
    ["Netzwerkfehler", "Netzwerkfehler"],
  ])("%s", (message, text) => {
    // The codes are searched in the message, whatever the reply's own code.
    expect(errorText(new TovenaApiError(message, 418, "HTTP_418"))).toBe(text);
  });
});

describe("update card", () => {
  const base = { stateLoading: false, install: undefined, starting: false, mayUpdate: true };
  it.each([
    ["idle", false],
    ["staged", false],
    ["failed", false],
    ["downloading", true],
    ["verifying", true],
    [undefined, false],
  ])("phase %s runs: %s", (phase, running) => {
    expect(installRunning(phase)).toBe(running);
  });

  it("staged with a restart required offers Neustarten instead of the install", () => {
    const view = updateView({
      ...base,
      state: { configured: true, updateAvailable: true, currentVersion: "1.0.0", latestVersion: "2.0.0", restartRequired: false },
      install: { phase: "staged", targetVersion: "2.0.0", restartRequired: true },
    });
    expect(view).toMatchObject({
      running: false,
      showInstall: false,
      showRestart: true,
      restartText: "Version 2.0.0 wurde bereitgestellt. Neustart erforderlich.",
    });
  });

  it.each([
    [{ ...base, state: undefined, stateLoading: true }, "Prüfe"],
    [{ ...base, state: undefined }, "-"],
    [{ ...base, state: { configured: false } }, "Nicht konfiguriert"],
    [{ ...base, state: { configured: true, updateAvailable: true } }, "Update verfügbar"],
    [{ ...base, state: { configured: true, updateAvailable: false } }, "Du bist auf dem neuesten Stand"],
  ])("status %#", (inputs, status) => {
    expect(updateView(inputs).status).toBe(status);
  });

  it("says what a running or failed install does", () => {
    const state = { configured: true, updateAvailable: true };
    expect(updateView({ ...base, state, starting: true }).runningText).toBe("Update wird gestartet");
    expect(updateView({ ...base, state, install: { phase: "downloading", phaseText: "Lädt" } }).runningText).toBe("Lädt");
    expect(updateView({ ...base, state, install: { phase: "downloading" } }).runningText).toBe("Update wird vorbereitet");
    expect(updateView({ ...base, state, install: { phase: "failed" } }).failedText).toBe("Update konnte nicht installiert werden.");
    expect(updateView({ ...base, state, install: { phase: "failed", error: "Kein Platz" } }).failedText).toBe("Kein Platz");
    expect(updateView({ ...base, state, mayUpdate: false }).showInstall).toBe(false);
  });
});
