// The web UI's real core client against the running stand-in core, for
// every method of the client: each call must come back through the
// client's own record checks, so a reply of the wrong shape fails here.
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import WebSocket from "ws";

import { createCoreClient, TovenaApiError, type CoreClient } from "../../web/src/api/index.js";
import { EventEnvelope } from "../src/contract.ts";
import { killCores, readyRecord, startCore, until, type CoreProcess } from "./support/process.ts";
import { SoftAuthenticator } from "./support/softAuthenticator.ts";

let core: CoreProcess;
let base: string;
let client: CoreClient;
const called = new Set<string>();
const tokens = { anna: "", jonas: "", ben: "" };

/** The client, recording which of its methods the test has called. */
function recording(real: CoreClient): CoreClient {
  return new Proxy(real, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver);
      if (typeof value !== "function") return value;
      return (...args: unknown[]) => {
        called.add(String(key));
        return value(...args);
      };
    },
  });
}

async function control(path: string, body?: unknown) {
  const response = await fetch(`${base}/__devcore${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  expect(response.status).toBe(200);
  return response.json();
}

const failure = (promise: Promise<unknown>) => promise.then(() => undefined, (error: unknown) => error);

beforeAll(async () => {
  const dir = mkdtempSync(join(tmpdir(), "devcore-"));
  // The archive switch is read at start, so the archive is there before the core starts.
  const archive = join(dir, "update.zip");
  writeFileSync(archive, "PK\u0005\u0006" + "\0".repeat(18));
  core = startCore({ DEVCORE_TEST_CONTROLS: "1", DEVCORE_UPDATE_VERSION: "9.9.9", DEVCORE_UPDATE_ARCHIVE: archive }, dir);
  base = (await readyRecord(core)).httpUrl;
  client = recording(createCoreClient({ baseUrl: `${base}/api/v1` }));
});

afterAll(killCores);

describe("the core client against the stand-in core", () => {
  it("sets up a family once and refuses a second set-up", async () => {
    expect((await client.health()).data.service).toBe("tovena-server");
    await control("/reset", { family: false });
    expect(await client.setupStatus()).toEqual({ hasFamily: false, family: null });
    const setup = await client.createFamilySetup({ familyName: "Muster", parentDisplayName: "Eva", parentPin: "2468" });
    expect(setup.parent).toMatchObject({ role: "PARENT", pinConfigured: true });
    const again = await failure(client.createFamilySetup({ familyName: "Zweite", parentDisplayName: "X", parentPin: "1111" }));
    expect(again).toMatchObject({ status: 409, code: "FAMILY_ALREADY_SET_UP" });
    await control("/reset", {});
    expect((await client.setupStatus()).family?.name).toBe("Familie Berger");
  });

  it("signs people in and manages them", async () => {
    const profiles = await client.listProfiles();
    expect(profiles.map((p) => p.displayName)).toEqual(["Anna", "Jonas", "Ben", "Lena"]);
    expect(await client.listProfileCards()).toEqual(profiles);
    const refused = await client.loginAccount({ userId: "user-anna", pin: "0000" });
    expect(refused).toEqual({ authenticated: false, sessionToken: null, scope: null, role: null, userId: null });
    tokens.anna = (await client.loginAccount({ userId: "user-anna", pin: "1234" })).sessionToken!;
    tokens.jonas = (await client.loginParent({ userId: "user-jonas", pin: "5678" })).sessionToken!;
    const ben = await client.loginAccount({ userId: "user-ben" });
    expect(ben).toMatchObject({ authenticated: true, scope: "SELF", role: "CHILD" });
    tokens.ben = ben.sessionToken!;
    expect(await client.getSession(tokens.anna)).toEqual({ parentAuthenticated: true, parentUserId: "user-anna" });
    expect(await client.getSession()).toEqual({ parentAuthenticated: false, parentUserId: null });

    expect((await client.listUsers(tokens.anna)).length).toBe(4);
    const mia = await client.createUser({ displayName: "Mia", role: "CHILD", pin: "4321" }, tokens.anna);
    await client.updateUser(mia.id, { displayName: "Mia B.", permissions: ["task.complete"] }, tokens.anna);
    await client.updateUserPresentation(mia.id, { color: "#123456", theme: "DARK" }, tokens.anna);
    expect((await client.updateUserPin(mia.id, { pin: null }, { sessionToken: tokens.anna })).pinConfigured).toBe(false);
    expect((await client.deleteUser(mia.id, tokens.anna)).active).toBe(false);
    await client.setKioskRoute("/parents?tab=1");
  });

  it("registers a passkey and signs in with it", async () => {
    const authenticator = new SoftAuthenticator("http://localhost:5173");
    const registration = await client.beginPasskeyRegistration({ userId: "user-anna" }, tokens.anna);
    const created = await client.verifyPasskeyRegistration(
      { ceremonyId: registration.ceremonyId, response: authenticator.register(registration.options as never), label: "Laptop" },
      tokens.anna,
    );
    expect(created).toMatchObject({ verified: true, userId: "user-anna" });
    const [passkey] = await client.listPasskeys("user-anna", tokens.anna);
    expect(passkey.label).toBe("Laptop");
    expect((await client.renamePasskey("user-anna", passkey.id, "Handy", tokens.anna)).label).toBe("Handy");

    const ceremony = await client.beginPasskeyAuthentication({ kioskSessionId: "kiosk-1", preferredAuthenticatorType: "remoteDevice" });
    const signedIn = await client.verifyPasskeyAuthentication({
      ceremonyId: ceremony.ceremonyId,
      kioskSessionId: "kiosk-1",
      response: authenticator.authenticate(ceremony.options as never),
    });
    expect(signedIn.userId).toBe("user-anna");
    expect((await client.getSession(signedIn.sessionToken)).parentAuthenticated).toBe(true);
    await client.revokePasskey("user-anna", passkey.id, tokens.anna);
    expect(await client.listPasskeys("user-anna", tokens.anna)).toEqual([]);
  });

  it("serves the audit log, the system logs and the vision pages", async () => {
    const all = await client.listAuditLogs({}, tokens.anna);
    expect(all.data.some((entry) => entry.action === "PASSKEY_AUTH_SUCCEEDED")).toBe(true);
    const auth = await client.listAuditLogs({ actionGroup: "AUTH", limit: 2 }, tokens.anna);
    expect(auth.data).toHaveLength(2);
    // The next page starts after this page's last entry.
    const next = await client.listAuditLogs({ actionGroup: "AUTH", limit: 2, cursor: auth.meta.nextCursor! }, tokens.anna);
    const four = await client.listAuditLogs({ actionGroup: "AUTH", limit: 4 }, tokens.anna);
    expect([...auth.data, ...next.data].map((entry) => entry.id)).toEqual(four.data.map((entry) => entry.id));
    const logs = await client.listSystemLogs({ component: ["core", "ui"], limit: 10 }, tokens.anna);
    expect(new Set(logs.data.map((entry) => entry.component))).toEqual(new Set(["core", "ui"]));

    await client.getVisionSettings(tokens.anna);
    expect((await client.updateVisionSettings({ wakeOnMotion: false }, tokens.anna)).wakeOnMotion).toBe(false);
    await client.getVisionStatus(tokens.anna);
    const enrollment = await client.startFaceEnrollment("user-ben", tokens.anna);
    for (let i = 0; i < enrollment.requiredSamples; i++) {
      await client.addFaceEnrollmentSample(enrollment.id, { embedding: [0.1, 0.2], modelVersion: enrollment.modelVersion, qualityScore: 0.9, pose: "FRONTAL" }, tokens.anna);
    }
    expect((await client.getFaceEnrollment(enrollment.id, tokens.anna)).status).toBe("READY");
    expect((await client.confirmFaceEnrollment(enrollment.id, tokens.anna)).status).toBe("CONFIRMED");
    const [identity] = await client.listFaceIdentities("user-ben", tokens.anna);
    expect((await client.updateFaceIdentityThreshold(identity.id, 0.7, tokens.anna)).matchThreshold).toBe(0.7);
    const second = await client.startFaceEnrollment("user-ben", tokens.anna);
    expect((await client.cancelFaceEnrollment(second.id, tokens.anna)).status).toBe("CANCELLED");
    expect(await client.removeFaceIdentities("user-ben", tokens.anna)).toEqual({ removed: 1 });
  });

  it("shows the dashboards and edits a layout", async () => {
    const family = await client.familyDashboard();
    const personal = await client.personalDashboard("user-ben", tokens.ben);
    expect(personal.user.permissions).toContain("task.complete");
    // Between them, the demo dashboards carry every widget type with its render data.
    const others = await Promise.all(["user-anna", "user-jonas", "user-lena"].map((id) => client.personalDashboard(id)));
    const widgets = [family, personal, ...others].flatMap((dashboard) => dashboard.widgets ?? []);
    expect(new Set(widgets.map((w) => w.widgetType)).size).toBe(16);
    expect(widgets.filter((w) => w.renderData === null)).toEqual([]);
    expect((await client.getWidgetCatalog()).length).toBe(16);
    const scope = { type: "USER", userId: "user-ben" } as const;
    expect((await client.getDashboardLayout(scope, undefined, tokens.ben)).status).toBe("PUBLISHED");
    const draft = await client.startDashboardEdit(scope, tokens.ben);
    expect(draft.status).toBe("DRAFT");
    const added = await client.addWidget(scope, { widgetType: "stars.summary" }, tokens.ben);
    const widget = added.widgets.at(-1)!;
    await client.updateWidget(widget.id, { title: "Meine Sterne", settings: { weekStartsOn: "SUNDAY" } }, tokens.ben);
    await client.moveWidget(widget.id, { x: 2, y: 20, w: 4, h: 4, minW: 2, minH: 2 }, tokens.ben);
    const published = await client.publishDashboardLayout(scope, tokens.ben);
    expect(published.widgets.find((w) => w.title === "Meine Sterne")?.settings).toMatchObject({ weekStartsOn: "SUNDAY" });
    const second = await client.startDashboardEdit(scope, tokens.ben);
    await client.deleteWidget(second.widgets[0].id, tokens.ben);
    expect((await client.discardDashboardDraft(scope, tokens.ben)).widgets.length).toBe(published.widgets.length);
    const forbidden = await failure(client.startDashboardEdit({ type: "FAMILY" }, tokens.ben));
    expect(forbidden).toMatchObject({ status: 403, code: "FORBIDDEN" });
  });

  it("keeps notes, weather and football", async () => {
    const note = await client.createNoteBoardItem("default", { text: "Kuchen backen" });
    expect(note.createdByUserId).toBeNull();
    expect((await client.listNoteBoardItems("default")).some((item) => item.id === note.id)).toBe(true);
    await client.updateNoteBoardItem(note.id, { color: "SKY" });
    expect((await client.archiveNoteBoardItem(note.id, tokens.jonas)).status).toBe("ARCHIVED");
    await client.deleteNoteBoardItem(note.id, tokens.jonas);

    expect((await client.searchWeatherLocations("köl"))[0].label).toBe("Köln");
    const [location] = await client.listWeatherLocations();
    await client.refreshWeatherLocation(location.id);
    await client.listWeatherPollenRegions();
    expect((await client.searchWeatherWarningRegions("Berlin"))[0].ars).toBe("110000000000");
    const day = await client.getFootballMatches("2024-03-04");
    expect(day.matches.every((match) => match.status === "FINISHED")).toBe(true);
    await client.refreshFootballMatches("2024-03-05");
  });

  it("manages external connections", async () => {
    const created = await client.createIntegration(
      { type: "lmscloud", config: { name: "Bücherei", portalUrl: "https://buecherei.example", login: "77", password: "geheim" } },
      tokens.anna,
    );
    expect(created).toMatchObject({ type: "lmscloud", hasPassword: true, status: "UNTESTED" });
    expect(JSON.stringify(await client.listIntegrations(tokens.anna))).not.toContain("geheim");
    await client.updateIntegration(created.id, { name: "Bücherei Süd" }, tokens.anna);
    expect(await client.testIntegration(created.id, tokens.anna)).toMatchObject({ ok: true });
    expect(await client.deleteIntegration(created.id, tokens.anna)).toEqual({ id: created.id, widgetUsageCount: 0 });
    expect((await client.resolvePcaKantineClientId("4711", tokens.anna)).schoolNumber).toBe("4711");
  });

  it("manages calendars, events and a Google connection", async () => {
    expect((await client.listCalendars()).length).toBe(5);
    await client.getCalendar("cal-familie");
    const calendar = await client.createCalendar({ name: "Sport", access: [{ userId: "user-ben", canView: true, canCreate: true, canEdit: false, canDelete: false }] }, tokens.anna);
    await client.updateCalendar(calendar.id, { color: "#ff0000" }, tokens.anna);
    expect((await client.replaceCalendarAccess(calendar.id, { access: [] }, tokens.anna))).toEqual([]);
    await client.syncCalendar("cal-arbeit-anna", tokens.anna);
    const event = await client.createCalendarEvent(
      { title: "Training", startAt: "2030-05-06T16:00:00Z", endAt: "2030-05-06T17:30:00Z", calendarId: calendar.id, participantUserIds: ["user-ben"] },
      tokens.jonas,
    );
    expect(event.calendar.id).toBe(calendar.id);
    await client.updateCalendarEvent(event.id, { title: "Training fällt aus" }, tokens.jonas);
    const listed = await client.listCalendarEvents({ from: "2030-05-01T00:00:00Z", to: "2030-05-31T00:00:00Z", calendarId: calendar.id });
    expect(listed.map((e) => e.title)).toEqual(["Training fällt aus"]);
    expect((await client.deleteCalendarEvent(event.id, "THIS_INSTANCE", tokens.jonas)).deletedAt).not.toBeNull();

    const redirectUri = `${base}/api/v1/calendar/google/callback`;
    const auth = await client.googleCalendarAuthUrl(redirectUri, undefined, tokens.anna);
    expect((await client.googleCalendarOAuthStatus(auth.state, tokens.anna)).status).toBe("PENDING");
    // The browser follows the sign-in address and lands at the core's callback.
    expect((await fetch(auth.authUrl)).headers.get("content-type")).toContain("text/html");
    const status = (await client.googleCalendarOAuthStatus(auth.state, tokens.anna)) as { status: string; account: { accountId: string } };
    expect(status.status).toBe("COMPLETED");
    const connection = await client.connectGoogleCalendar({ code: "typed-code", redirectUri, state: auth.state }, tokens.anna);
    expect(connection.accountId).toBe(status.account.accountId);
    const entries = await client.listGoogleCalendars(connection.accountId, tokens.anna);
    const imported = await client.importGoogleCalendars(
      { provider: "GOOGLE", calendars: [{ name: entries[1].name, provider: "GOOGLE", externalId: entries[1].id, calendarAccountId: connection.accountId, readOnly: true }] },
      tokens.anna,
    );
    expect(imported[0]).toMatchObject({ provider: "GOOGLE", accountStatus: "CONNECTED" });
    await client.deleteCalendar(calendar.id, tokens.anna);
  });

  it("changes and deletes one occurrence of a series or the whole series", async () => {
    const training = () => client.listCalendarEvents({ calendarId: "cal-sportverein" });
    const before = await training();
    expect(before.length).toBe(15);
    expect(new Set(before.map((e) => e.recurringEventId))).toEqual(new Set(["gseries-training"]));
    const [first, second, third] = before;

    // Times left out: every occurrence keeps its own date and time.
    await client.updateCalendarEvent(second.id, { title: "Training (Halle)", recurrenceEditScope: "SERIES" }, tokens.jonas);
    let after = await training();
    expect(new Set(after.map((e) => e.title))).toEqual(new Set(["Training (Halle)"]));
    expect(after.map((e) => e.startAt)).toEqual(before.map((e) => e.startAt));

    // Moving one occurrence by half an hour moves the series by as much.
    const later = (iso: string) => new Date(Date.parse(iso) + 30 * 60_000).toISOString();
    await client.updateCalendarEvent(second.id, { startAt: later(second.startAt), endAt: later(second.endAt), recurrenceEditScope: "SERIES" }, tokens.jonas);
    after = await training();
    expect(after.map((e) => [e.startAt, e.endAt])).toEqual(before.map((e) => [later(e.startAt), later(e.endAt)]));

    await client.updateCalendarEvent(first.id, { title: "Fällt aus" }, tokens.jonas);
    expect((await training()).filter((e) => e.title === "Fällt aus").map((e) => e.id)).toEqual([first.id]);

    await client.deleteCalendarEvent(third.id, "THIS_INSTANCE", tokens.jonas);
    expect((await training()).length).toBe(14);
    expect((await client.listCalendarEvents({ calendarId: "cal-sportverein", dedupeRecurring: true })).length).toBe(1);
    await client.deleteCalendarEvent(first.id, "SERIES", tokens.jonas);
    expect(await training()).toEqual([]);
    const refused = await failure(client.deleteCalendarEvent("evt-schwimmen", "EVERYTHING" as never, tokens.jonas));
    expect(refused).toMatchObject({ status: 400 });
  });

  it("completes a task and sends the event envelope on /ws", async () => {
    const socket = new WebSocket(`${base.replace("http", "ws")}/ws`);
    const frames: unknown[] = [];
    socket.on("message", (data) => frames.push(JSON.parse(String(data))));
    await new Promise((resolve, reject) => socket.once("open", resolve).once("error", reject));

    expect((await client.listTasks({ assigneeId: "user-ben", visibleAt: new Date() })).length).toBeGreaterThan(0);
    await client.getTask("task-zimmer");
    expect((await client.completeTask("task-zimmer", tokens.ben)).status).toBe("COMPLETED");
    const envelope = await until(() => frames.find((frame) => (frame as { name?: string }).name === "task.completed"));
    expect(EventEnvelope.parse(envelope)).toMatchObject({ familyId: "fam-berger", actorUserId: "user-ben", payload: { taskId: "task-zimmer" } });
    socket.close();

    expect((await client.reopenTaskCompletion("task-zimmer", tokens.ben)).status).toBe("OPEN");
    await client.completeTask("task-zimmer", tokens.ben);
    expect((await client.verifyTask("task-zimmer", 3, tokens.jonas)).status).toBe("VERIFIED");
    expect(await client.claimTask("task-blumen", tokens.ben)).toMatchObject({ assigneeId: "user-ben", assigneeIds: ["user-ben", "user-lena"] });
    const task = await client.createTask({ title: "Fahrrad putzen", assigneeIds: ["user-ben"], stars: 1 }, tokens.jonas);
    await client.updateTask(task.id, { stars: 2 }, tokens.jonas);
    expect((await client.deleteTask(task.id, tokens.jonas)).status).toBe("CANCELLED");
    const template = await client.createTaskTemplate({ title: "Zähne putzen", stars: 1 }, tokens.jonas);
    expect((await client.updateTaskTemplate(template.id, { active: false }, tokens.jonas)).active).toBe(false);
    expect((await client.listTaskTemplates(tokens.jonas)).length).toBe(3);
  });

  it("ticks off and verifies a routine", async () => {
    const routines = await client.listRoutines({ assigneeId: "user-ben" });
    const evening = routines.find((r) => r.titleSnapshot === "Abendroutine")!;
    for (const step of evening.steps) await client.completeRoutineStep(evening.id, step.id, tokens.ben);
    const reopened = await client.reopenRoutineStep(evening.id, evening.steps[2].id, tokens.ben);
    expect(reopened.status).toBe("COMPLETED");
    const refused = await failure(client.verifyRoutine(evening.id, "user-anna", tokens.jonas));
    expect(refused).toMatchObject({ status: 403 });
    expect((await client.verifyRoutine(evening.id, "user-jonas", tokens.jonas)).status).toBe("VERIFIED");

    const template = await client.createRoutineTemplate({ title: "Hausaufgaben-Routine", assigneeIds: ["user-lena"], steps: [{ title: "Heft auspacken" }] }, tokens.jonas);
    await client.getRoutineTemplate(template.id, tokens.jonas);
    await client.updateRoutineTemplate(template.id, { steps: [{ title: "Heft auspacken" }, { title: "Lesen", required: false }] }, tokens.jonas);
    expect((await client.listRoutineTemplates(tokens.jonas)).length).toBe(3);
    await client.deleteRoutineTemplate(template.id, tokens.jonas);
  });

  it("edits, imports and exports timetables", async () => {
    const [summary] = await client.listTimetables("user-ben");
    expect(summary.status).toBe("ACTIVE");
    expect((await client.getTimetableSuggestions({ sessionToken: tokens.jonas })).subjects).toContain("Mathe");
    const detail = await client.getTimetable(summary.timetable.id);
    const version = detail.versions[0];
    // Entries of another person's plan are written by an "admin.timetables" holder.
    const entry = await client.createTimetableEntry(version.id, { weekday: "FRIDAY", periodNumber: 6, startTime: "12:35", endTime: "13:20", subject: "AG" }, tokens.anna);
    await client.updateTimetableEntry(entry.id, { room: "Aula" }, tokens.anna);
    await client.deleteTimetableEntry(entry.id, tokens.anna);
    await client.listTimetableVersions(summary.timetable.id);
    // The plan itself (versions, suspensions, names) is managed by an "admin.timetables" holder.
    const copy = await client.copyTimetableVersion(summary.timetable.id, { sourceVersionId: version.id, validFrom: "2099-08-01" }, tokens.anna);
    await client.updateTimetableVersion(summary.timetable.id, copy.id, { validTo: null }, tokens.anna);
    await client.createTimetableSuspension(summary.timetable.id, { from: "2099-10-01", to: "2099-10-10", reason: "Herbstferien" }, tokens.anna);
    expect((await client.listTimetableSuspensions(summary.timetable.id)).length).toBe(2);
    expect((await client.getUserTimetable("user-ben", undefined, tokens.ben)).active).toBe(true);

    const csv = await client.exportTimetableCsv(summary.timetable.id, version.id, tokens.jonas);
    expect(csv.split("\n")[0]).toBe("weekday,period,start_time,end_time,subject,room,teacher,note");
    const preview = await client.previewTimetableCsv(csv, tokens.jonas);
    expect(preview.errors).toEqual([]);
    expect(preview.summary.dayCount).toBe(5);
    const created = await client.createTimetable({ personId: "user-lena", name: "AG-Plan", validFrom: "2030-01-01" }, tokens.anna);
    await client.createTimetableVersion(created.timetable.id, "2031-01-01", tokens.anna);
    await client.updateTimetable(created.timetable.id, { name: "AG-Plan neu" }, tokens.anna);
    const imported = await client.importTimetableCsv({ timetableId: created.timetable.id, validFrom: "2032-01-01", csv }, tokens.anna);
    expect(imported.versions).toHaveLength(3);
    await client.deleteTimetable(created.timetable.id, tokens.anna);
  });

  it("runs the system page: diagnostics, backups, updates, sync, shutdown", async () => {
    const diagnostics = await client.systemDiagnostics(tokens.anna);
    expect(diagnostics.events?.bus?.recent?.[0]?.name).toBe("timetable.deleted");
    const backup = await client.createBackup(tokens.anna);
    expect((await client.listBackups(tokens.anna)).map((b) => b.filePath)).toContain(backup.filePath);
    const outside = await failure(client.restoreBackup(join(core.dir, "data", "devcore-state.json"), tokens.anna));
    expect(outside).toMatchObject({ status: 404, code: "BACKUP_NOT_FOUND" });
    expect(await client.restoreBackup(backup.filePath!, tokens.anna)).toMatchObject({ restored: true });

    expect(await client.getUpdateState(tokens.anna)).toMatchObject({ configured: true, updateAvailable: true, latestVersion: "9.9.9" });
    await client.startUpdateInstall(tokens.anna);
    await until(async () => ((await client.getUpdateInstallStatus(tokens.anna)).phase === "staged" ? true : undefined));
    await client.restartForUpdate(tokens.anna);
    const request = JSON.parse(readFileSync(join(core.dir, "apply-update-request.json"), "utf8"));
    expect(request).toMatchObject({ mode: "inPlaceOverlay", targetVersion: "9.9.9" });
    expect(existsSync(request.archivePath)).toBe(true);

    expect(await client.retryFailedSync(tokens.anna)).toEqual({ retried: 1 });
    expect((await client.listSyncJobs({ status: "PENDING" }, tokens.anna)).meta.count).toBe(2);

    const wrongPin = await failure(client.shutdownSystem("9999", tokens.anna));
    expect((wrongPin as TovenaApiError).message).toContain("RUNTIME_SHUTDOWN_PIN_INVALID");
    const notAllowed = await failure(client.shutdownSystem("5678", tokens.jonas));
    expect((notAllowed as TovenaApiError).message).toContain("RUNTIME_SHUTDOWN_PERMISSION_REQUIRED");
    expect(existsSync(join(core.dir, "shutdown-request.json"))).toBe(false);
    await client.shutdownSystem("1234", tokens.anna);
    expect(JSON.parse(readFileSync(join(core.dir, "shutdown-request.json"), "utf8"))).toMatchObject({ actorUserId: "user-anna", familyId: "fam-berger" });
  });

  it("signs out, then restarts the core on request", async () => {
    await client.logoutSession(tokens.ben);
    expect(await failure(client.listUsers(tokens.ben))).toMatchObject({ status: 401, code: "UNAUTHORIZED" });
    await client.logoutParent(tokens.jonas);
    await client.restartSystem(tokens.anna);
    expect(await core.exited).toBe(0);
  });

  it("has called every method of the client", () => {
    const methods = Object.entries(createCoreClient({ baseUrl: base })).filter(([, value]) => typeof value === "function");
    expect(methods.map(([name]) => name).filter((name) => !called.has(name))).toEqual([]);
  });
});
