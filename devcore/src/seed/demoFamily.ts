// The demo family the stand-in core starts with: the Bergers from Köln.
// Anna (PIN 1234) and Jonas (PIN 5678) are the parents, Ben (9) and Lena (6)
// the children. Dates follow the day the data is made, so "today" always
// has something to show.
import { hashPin } from "../auth/secrets.ts";
import type { Calendar, PermissionKey, RoutineTemplate, TimetableEntry, Widget, WidgetType } from "../contract.ts";
import { WIDGET_KINDS } from "../domain/widgets.ts";
import { ensureRoutines } from "../domain/routines.ts";
import { emptyState, type State, type StoredEvent, type StoredLayout, type StoredTask, type StoredUser } from "../store/state.ts";
import { addDays, localDate, mondayOf, zonedInstant } from "../time.ts";

const DEMO_PINS = { "user-anna": "1234", "user-jonas": "5678" } as const;

const FAMILY = "fam-berger";
const ZONE = "Europe/Berlin";

const PARENT_RIGHTS: PermissionKey[] = [
  "task.verify", "task.create", "admin.task", "calendar.create", "calendar.editAll", "calendar.deleteAll", "admin.routines",
  "timetable.edit", "dashboard.editFamily", "dashboard.editOwn", "noteBoard.manage", "profile.manage",
];

function person(id: string, displayName: string, role: "PARENT" | "CHILD", permissions: PermissionKey[], look: Partial<StoredUser>, pin?: string): StoredUser {
  return {
    id,
    familyId: FAMILY,
    displayName,
    role,
    avatar: null,
    color: null,
    theme: "SYSTEM",
    backgroundColor: null,
    active: true,
    permissions,
    pinConfigured: pin !== undefined,
    pinHash: pin === undefined ? null : hashPin(pin),
    ...look,
  };
}

export function demoFamily(now: Date = new Date()): State {
  const state = emptyState();
  const at = now.toISOString();
  const today = localDate(now, ZONE);
  const time = (date: string, hhmm: string) => zonedInstant(date, hhmm, ZONE).toISOString();
  const ago = (minutes: number) => new Date(now.getTime() - minutes * 60_000).toISOString();

  state.family = { id: FAMILY, name: "Familie Berger", timezone: ZONE, locale: "de-DE" };
  state.users = [
    person("user-anna", "Anna", "PARENT", ["admin", "admin.runtimeShutdown", "admin.runtimeRestart"], { avatar: "sun", color: "#2563eb", theme: "LIGHT" }, DEMO_PINS["user-anna"]),
    person("user-jonas", "Jonas", "PARENT", PARENT_RIGHTS, { avatar: "book", color: "#16a34a" }, DEMO_PINS["user-jonas"]),
    person("user-ben", "Ben", "CHILD", ["task.complete", "task.claim", "task.createSelf", "dashboard.editOwn"], { avatar: "rocket", color: "#f59e0b" }),
    person("user-lena", "Lena", "CHILD", ["task.complete", "task.claim"], { avatar: "heart", color: "#db2777", backgroundColor: "#fdf2f8" }),
  ];

  // ---- calendars and events
  const access = (calendarId: string, rights: Array<[string, boolean, boolean, boolean]>) =>
    rights.map(([userId, canCreate, canEdit, canDelete], i) => ({ id: `${calendarId}-access-${i}`, calendarId, userId, canView: true, canCreate, canEdit, canDelete }));
  const calendar = (id: string, name: string, color: string, extra: Partial<Calendar>): Calendar => ({
    id, familyId: FAMILY, name, color, provider: "LOCAL", externalId: null, calendarAccountId: null, readOnly: false, selected: true,
    active: true, isFamilyCalendar: false, syncStatus: "SYNCED", lastSyncAt: null, lastSyncError: null, accountStatus: null,
    createdAt: at, updatedAt: at, access: [], ...extra,
  });
  state.calendarAccounts = [
    { id: "gacc-anna", provider: "GOOGLE", externalAccountId: "anna.berger@example.org", displayName: "Anna", createdAt: at },
    { id: "gacc-jonas", provider: "GOOGLE", externalAccountId: "jonas.berger@example.org", displayName: "Jonas", createdAt: at },
  ];
  state.calendars = [
    calendar("cal-familie", "Familie", "#2563eb", {
      isFamilyCalendar: true,
      access: access("cal-familie", [["user-anna", true, true, true], ["user-jonas", true, true, true], ["user-ben", true, false, false], ["user-lena", false, false, false]]),
    }),
    calendar("cal-schule", "Schule", "#f59e0b", { access: access("cal-schule", [["user-anna", true, true, true], ["user-jonas", true, true, true]]) }),
    calendar("cal-arbeit-anna", "Arbeit Anna", "#7c3aed", {
      provider: "GOOGLE", externalId: "anna.berger@example.org", calendarAccountId: "gacc-anna", readOnly: true, selected: false,
      lastSyncAt: ago(60), accountStatus: "CONNECTED", access: access("cal-arbeit-anna", [["user-anna", false, false, false]]),
    }),
    // A writable Google calendar on the family's home screen, whose last sync failed.
    calendar("cal-sportverein", "Sportverein", "#0b8043", {
      provider: "GOOGLE", externalId: "sportverein.berger@group.calendar.example.org", calendarAccountId: "gacc-anna", isFamilyCalendar: true,
      syncStatus: "ERROR", lastSyncAt: ago(45), accountStatus: "CONNECTED",
      lastSyncError: { category: "NETWORK_ERROR", message: "Zeitüberschreitung beim Abruf", at: ago(45) },
      access: access("cal-sportverein", [["user-anna", true, true, true], ["user-jonas", true, true, true], ["user-ben", false, false, false]]),
    }),
    // An account whose sign-in has lapsed.
    calendar("cal-arbeit-jonas", "Arbeit Jonas", "#0891b2", {
      provider: "GOOGLE", externalId: "jonas.berger@example.org", calendarAccountId: "gacc-jonas", readOnly: true, selected: false,
      syncStatus: "ERROR", lastSyncAt: ago(60 * 26), accountStatus: "AUTH_REQUIRED", access: access("cal-arbeit-jonas", [["user-jonas", false, false, false]]),
    }),
  ];
  const event = (id: string, calendarId: string, title: string, startAt: string, endAt: string, people: string[], extra: Partial<StoredEvent> = {}): StoredEvent => {
    const provider = state.calendars.find((c) => c.id === calendarId)!.provider;
    return {
      id, familyId: FAMILY, calendarId, provider, externalId: null, title, description: null, startAt, endAt, allDay: false, location: null,
      source: provider, syncStatus: "SYNCED", externalUpdatedAt: null, recurringEventId: null, originalStartAt: null, recurrenceRule: null,
      recurrenceInstanceType: "SINGLE", deletedAt: null, conflict: null, createdAt: at, updatedAt: at, version: 1,
      participants: people.map((userId, i) => ({ id: `${id}-p${i}`, calendarEventId: id, userId, role: i === 0 ? "OWNER" : "PARTICIPANT" })),
      ...extra,
    };
  };
  // Weekly series arrive as one record per occurrence, as the core expands them.
  const weekly = (seriesId: string, firstDate: string, weeks: [number, number], make: (date: string, week: number) => StoredEvent) =>
    Array.from({ length: weeks[1] - weeks[0] + 1 }, (_, i) => weeks[0] + i).map((week) => {
      const made = make(addDays(firstDate, week * 7), week);
      return { ...made, recurringEventId: seriesId, originalStartAt: made.startAt, recurrenceInstanceType: "INSTANCE" as const };
    });
  const swimming = weekly("series-schwimmen", today, [-6, 8], (date, week) =>
    event(week === 0 ? "evt-schwimmen" : `evt-schwimmen-w${week}`, "cal-familie", "Schwimmen", time(date, "15:00"), time(date, "16:00"), ["user-ben", "user-jonas"], { location: "Agrippabad" }),
  );
  const trainingDay = addDays(mondayOf(today), 1);
  const training = weekly("gseries-training", trainingDay, [-6, 8], (date, week) =>
    event(`evt-training-w${week}`, "cal-sportverein", "Fußballtraining", time(date, "17:00"), time(date, "18:30"), ["user-ben", "user-jonas"], {
      externalId: `training_${date.replaceAll("-", "")}`, location: "Sportplatz Nord", recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=TU",
    }),
  );
  state.events = [
    ...swimming,
    ...training,
    event("evt-elternabend", "cal-schule", "Elternabend 3b", time(today, "19:30"), time(today, "21:00"), ["user-anna", "user-jonas"]),
    event("evt-arbeit", "cal-arbeit-anna", "Team-Besprechung", time(today, "09:00"), time(today, "10:00"), ["user-anna"]),
    event("evt-zahnarzt", "cal-familie", "Zahnarzt Lena", time(addDays(today, 1), "10:00"), time(addDays(today, 1), "10:30"), ["user-lena", "user-anna"]),
    // All-day events are dates: UTC midnight of the first day and of the day after the last.
    event("evt-oma", "cal-familie", "Oma und Opa besuchen", `${addDays(today, 2)}T00:00:00.000Z`, `${addDays(today, 3)}T00:00:00.000Z`, ["user-anna", "user-jonas", "user-ben", "user-lena"], { allDay: true }),
    event("evt-wandertag", "cal-schule", "Wandertag", time(addDays(today, 3), "08:00"), time(addDays(today, 3), "12:00"), ["user-ben"], { description: "Brotdose und Regenjacke mitnehmen" }),
  ];

  // ---- tasks, stars, templates
  const task = (id: string, title: string, assignees: string[], due: string, extra: Partial<StoredTask> = {}): StoredTask => ({
    id, templateId: null, familyId: FAMILY, titleSnapshot: title, descriptionSnapshot: null,
    assigneeId: assignees.length === 1 ? assignees[0] : null, assigneeIds: assignees, dueAt: time(today, due), startsAt: null,
    status: "OPEN", verificationRequired: true, stars: 1, completedBy: null, completedAt: null, verifiedBy: null, verifiedAt: null,
    createdAt: at, updatedAt: at, createdBy: "user-anna", ...extra,
  });
  state.tasks = [
    task("task-zimmer", "Zimmer aufräumen", ["user-ben"], "18:00", { stars: 2 }),
    task("task-hausaufgaben", "Hausaufgaben Mathe", ["user-ben"], "17:00", { templateId: "tpl-hausaufgaben", stars: 0, verificationRequired: false, createdBy: "user-jonas" }),
    task("task-tisch", "Tisch decken", ["user-lena"], "12:00", { status: "COMPLETED", completedBy: "user-lena", completedAt: ago(30) }),
    task("task-muell", "Müll rausbringen", ["user-ben"], "08:00", { status: "VERIFIED", completedBy: "user-ben", completedAt: ago(200), verifiedBy: "user-jonas", verifiedAt: ago(180) }),
    task("task-blumen", "Blumen gießen", ["user-ben", "user-lena"], "19:00", { verificationRequired: false }),
  ];
  const star = (id: string, userId: string, sourceId: string, sourceTitle: string, stars: number, occurredAt: string) =>
    ({ id, userId, sourceType: "TASK" as const, sourceId, sourceTitle, stars, occurredAt });
  state.stars = [
    star("star-1", "user-ben", "task-muell", "Müll rausbringen", 1, ago(180)),
    star("star-2", "user-ben", "task-alt-1", "Spülmaschine ausräumen", 2, ago(26 * 60)),
    star("star-3", "user-lena", "task-alt-2", "Spielzeug wegräumen", 3, ago(28 * 60)),
  ];
  const template = (id: string, title: string, assignee: string | null, stars: number) => ({
    id, familyId: FAMILY, title, description: null, defaultAssigneeId: assignee, recurrenceRule: "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
    verificationRequired: false, stars, priority: "NORMAL" as const, category: null, active: true, startsAt: null, endsAt: null,
    createdBy: "user-jonas", createdAt: at, updatedAt: at,
  });
  state.taskTemplates = [template("tpl-hausaufgaben", "Hausaufgaben", "user-ben", 0), template("tpl-tisch", "Tisch decken", "user-lena", 1)];

  // ---- routines
  const routineTemplate = (id: string, title: string, from: string, until: string, verify: boolean, steps: Array<[string, boolean]>): RoutineTemplate => ({
    id, familyId: FAMILY, title, description: null, assigneeIds: ["user-ben", "user-lena"], recurrenceRule: "FREQ=DAILY", verificationRequired: verify,
    visibleFromTime: from, visibleUntilTime: until, active: true, createdBy: "user-anna", createdAt: at, updatedAt: at,
    steps: steps.map(([title, required], position) => ({ id: `${id}-step-${position}`, routineTemplateId: id, title, position, required })),
  });
  state.routineTemplates = [
    routineTemplate("rtpl-morgen", "Morgenroutine", "06:00", "08:30", false, [["Zähne putzen", true], ["Anziehen", true], ["Schulranzen packen", true]]),
    routineTemplate("rtpl-abend", "Abendroutine", "18:00", "20:30", true, [["Schlafanzug anziehen", true], ["Zähne putzen", true], ["Buch lesen", false]]),
  ];
  ensureRoutines(state, today, ZONE, now);
  const lenaMorning = state.routines.find((r) => r.routineTemplateId === "rtpl-morgen" && r.assigneeId === "user-lena")!;
  for (const step of lenaMorning.steps) Object.assign(step, { completed: true, completedAt: ago(90) });
  Object.assign(lenaMorning, { status: "COMPLETED", startedAt: ago(100), completedAt: ago(90), completedBy: "user-lena" });
  // Ben is halfway through his morning: one routine in progress beside Lena's completed one.
  const benMorning = state.routines.find((r) => r.routineTemplateId === "rtpl-morgen" && r.assigneeId === "user-ben")!;
  Object.assign(benMorning.steps[0], { completed: true, completedAt: ago(80) });
  Object.assign(benMorning, { status: "IN_PROGRESS", startedAt: ago(80) });

  // ---- timetables
  // Versions start with the school year, on the first of August.
  const year = Number(today.slice(0, 4));
  const schoolYear = `${Number(today.slice(5, 7)) >= 8 ? year : year - 1}-08-01`;
  const periods: Array<[number | null, string, string]> = [[1, "08:00", "08:45"], [2, "08:50", "09:35"], [null, "09:35", "09:55"], [3, "09:55", "10:40"], [4, "10:45", "11:30"], [5, "11:45", "12:30"]];
  const days = ["MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"] as const;
  const plan = (id: string, personId: string, name: string, subjects: string[][], teacher: string) => {
    state.timetables.push({ id, familyId: FAMILY, personId, name, active: true, createdAt: at, updatedAt: at });
    const versionId = `${id}-v1`;
    state.timetableVersions.push({ id: versionId, timetableId: id, validFrom: schoolYear, validTo: null, copiedFromVersionId: null, createdBy: "user-anna", createdAt: at, updatedAt: at });
    days.forEach((weekday, d) => {
      let lesson = 0;
      periods.forEach(([period, start, end], position) => {
        const isBreak = period === null;
        const subject = isBreak ? "Pause" : subjects[d][lesson++];
        if (!subject) return;
        const entry: TimetableEntry = {
          id: `${versionId}-${weekday.toLowerCase()}-${position}`, timetableVersionId: versionId, entryType: isBreak ? "BREAK" : "LESSON", weekday,
          periodNumber: period, startTime: start, endTime: end, subject, room: isBreak ? null : subject === "Sport" ? "Turnhalle" : "A12",
          teacher: isBreak ? null : teacher, note: null, position,
        };
        state.timetableEntries.push(entry);
      });
    });
  };
  plan("tt-ben", "user-ben", "Klasse 3b", [
    ["Deutsch", "Mathe", "Sachunterricht", "Englisch", "Kunst"],
    ["Mathe", "Deutsch", "Sport", "Sport", "Musik"],
    ["Deutsch", "Mathe", "Englisch", "Religion", "Sachunterricht"],
    ["Mathe", "Deutsch", "Kunst", "Kunst", "Förderunterricht"],
    ["Deutsch", "Sachunterricht", "Mathe", "Sport"],
  ], "Frau Müller");
  plan("tt-lena", "user-lena", "Klasse 1a", [
    ["Deutsch", "Mathe", "Sachunterricht", "Musik"],
    ["Mathe", "Deutsch", "Sport", "Sport"],
    ["Deutsch", "Mathe", "Kunst", "Religion"],
    ["Mathe", "Deutsch", "Sachunterricht"],
    ["Deutsch", "Mathe", "Spielen"],
  ], "Herr Yilmaz");
  state.timetableSuspensions = [
    { id: "tts-ferien", timetableId: "tt-ben", from: addDays(today, 60), to: addDays(today, 74), reason: "Schulferien", source: "SCHOOL_HOLIDAY" },
  ];
  // Lena may correct her own timetable at the kiosk.
  state.users.find((user) => user.id === "user-lena")?.permissions.push("timetable.edit");
  // Ben's plan has a version planned from next month on, with Friday's last lesson changed.
  const futureFrom = addDays(today, 30);
  state.timetableVersions.find((version) => version.id === "tt-ben-v1")!.validTo = addDays(futureFrom, -1);
  state.timetableVersions.push({ id: "tt-ben-v2", timetableId: "tt-ben", validFrom: futureFrom, validTo: null, copiedFromVersionId: "tt-ben-v1", createdBy: "user-anna", createdAt: at, updatedAt: at });
  for (const entry of state.timetableEntries.filter((candidate) => candidate.timetableVersionId === "tt-ben-v1")) {
    const copied = { ...entry, id: entry.id.replace("tt-ben-v1", "tt-ben-v2"), timetableVersionId: "tt-ben-v2" };
    if (copied.weekday === "FRIDAY" && copied.subject === "Sport") copied.subject = "Schwimmen";
    state.timetableEntries.push(copied);
  }
  // An earlier plan of Lena's, no longer in daily use.
  state.timetables.push({ id: "tt-lena-kita", familyId: FAMILY, personId: "user-lena", name: "Kita-Gruppe", active: false, createdAt: at, updatedAt: at });
  state.timetableVersions.push({ id: "tt-lena-kita-v1", timetableId: "tt-lena-kita", validFrom: addDays(schoolYear, -365), validTo: addDays(schoolYear, -1), copiedFromVersionId: null, createdBy: "user-anna", createdAt: at, updatedAt: at });

  // ---- connections, library, canteen
  const connection = { status: "OK" as const, lastFetchedAt: ago(45), lastError: null, widgetUsageCount: 0, createdAt: at, updatedAt: at, hasPassword: true };
  state.integrations = [
    { ...connection, id: "int-webuntis", type: "webuntis", name: "Grundschule am Park", schoolUrl: "https://webuntis.example", school: "gs-am-park", username: "ben.berger", hasMobileKey: false, className: "3b" },
    { ...connection, id: "int-bibliothek", type: "lmscloud", name: "Stadtbibliothek Köln", portalUrl: "https://stadtbibliothek.example", login: "12345678" },
    { ...connection, id: "int-mensa", type: "pca_kantine", name: "Mensa Grundschule", schoolNumber: "4711", portalUrl: null, clientId: 1234, username: "berger" },
    // Lena's school portal failed its last fetches: her WebUntis widget shows old data.
    {
      ...connection, id: "int-webuntis-lena", type: "webuntis", name: "Grundschule am Park (Lena)", schoolUrl: "https://webuntis.example", school: "gs-am-park",
      username: "lena.berger", hasMobileKey: false, className: "1a", status: "ERROR", lastFetchedAt: ago(26 * 60), lastError: "Connection refused",
    },
    // A connection never tested, so the list shows every state.
    { ...connection, id: "int-webuntis-neu", type: "webuntis", name: "Musikschule", status: "UNTESTED", lastFetchedAt: null, schoolUrl: "https://musikschule.webuntis.example", school: "musikschule-koeln", username: "lena.berger", hasPassword: false, hasMobileKey: true, className: null },
  ];
  state.libraryLoans = [
    { id: "loan-hexe", accountId: "int-bibliothek", title: "Die kleine Hexe", mediaType: "Buch", dueDate: addDays(today, 3), status: "DUE_SOON", renewable: true },
    { id: "loan-sams", accountId: "int-bibliothek", title: "Eine Woche voller Samstage", mediaType: "Buch", dueDate: addDays(today, 20), status: "OK", renewable: true },
    { id: "loan-tiptoi", accountId: "int-bibliothek", title: "Tiptoi: Der Bauernhof", mediaType: "Spiel", dueDate: addDays(today, -2), status: "OVERDUE", renewable: false },
    { id: "loan-sachbuch", accountId: "int-bibliothek", title: "Was ist was: Dinosaurier", mediaType: null, dueDate: addDays(today, 1), status: "DUE_SOON", renewable: null },
  ];
  const meals = ["Nudeln mit Tomatensoße", "Fischstäbchen mit Kartoffelpüree", "Gemüsecurry mit Reis", "Pfannkuchen mit Apfelmus", "Linseneintopf"];
  // Meals eaten in the last days are bookings; meals ordered for the coming days are reservations.
  // The money paid in shows as a booking of its own, with a negative amount.
  state.canteenBookings = [
    ...meals.slice(0, 4).map((title, i) => ({
      id: `booking-${i}`, integrationId: "int-mensa", accountName: "Mensa Grundschule", date: addDays(today, -(i + 1)), bookedAt: time(addDays(today, -(i + 1)), "12:15"), title, amount: 3.5, currency: "EUR",
    })),
    { id: "booking-topup", integrationId: "int-mensa", accountName: "Mensa Grundschule", date: addDays(today, -6), bookedAt: time(addDays(today, -6), "07:40"), title: "Guthaben aufgeladen", amount: -20, currency: "EUR" },
  ];
  state.canteenReservations = [
    { id: "reservation-0", integrationId: "int-mensa", accountName: "Mensa Grundschule", date: today, title: meals[4], price: 3.5, currency: "EUR", status: 1, retrievedAt: ago(45) },
    ...[1, 2, 3].map((days, i) => ({
      id: `reservation-${days}`, integrationId: "int-mensa", accountName: "Mensa Grundschule", date: addDays(today, days), title: meals[i], price: 3.5, currency: "EUR", status: 1, retrievedAt: null,
    })),
  ];

  // ---- weather, notes, vision
  state.weatherLocations = [
    { id: "loc-koeln", familyId: FAMILY, label: "Köln", latitude: 50.94, longitude: 6.96, timezone: ZONE, countryCode: "DE", admin1: "Nordrhein-Westfalen", createdAt: at, updatedAt: at },
  ];
  state.notes = [
    { id: "note-milch", familyId: FAMILY, boardId: "default", text: "Milch und Brot kaufen", color: "MINT", status: "OPEN", createdByUserId: "user-anna", createdByDisplayName: "Anna", createdAt: ago(120), updatedAt: ago(120), archivedAt: null },
    { id: "note-oma", familyId: FAMILY, boardId: "default", text: "Oma anrufen wegen Sonntag", color: "YELLOW", status: "OPEN", createdByUserId: null, createdAt: ago(300), updatedAt: ago(300), archivedAt: null },
    { id: "note-fussball", familyId: FAMILY, boardId: "default", text: "Fußball am Samstag:\nTrikot waschen!", color: "SKY", status: "OPEN", createdByUserId: "user-ben", createdByDisplayName: "Ben", createdAt: ago(200), updatedAt: ago(200), archivedAt: null },
    { id: "note-pizza", familyId: FAMILY, boardId: "default", text: "Freitag Pizza-Abend 🍕", color: "APRICOT", status: "OPEN", createdByUserId: "user-jonas", createdByDisplayName: "Jonas", createdAt: ago(400), updatedAt: ago(400), archivedAt: null },
  ];
  state.faceIdentities = [
    { id: "face-anna", familyId: FAMILY, userId: "user-anna", modelVersion: "insightface-buffalo_m-v1", matchThreshold: 0.6, templateCount: 5, active: true, createdAt: at, updatedAt: at },
  ];

  // ---- dashboards
  let widgetCount = 0;
  const layout = (id: string, scope: StoredLayout["scope"], widgets: Array<[WidgetType, number, number, Record<string, unknown>?]>): StoredLayout => ({
    id, familyId: FAMILY, scope, status: "PUBLISHED", version: 1, createdAt: at, updatedAt: at, publishedAt: at,
    widgets: widgets.map(([widgetType, x, y, settings = {}]) => {
      const kind = WIDGET_KINDS[widgetType];
      return {
        id: `widget-${++widgetCount}`, layoutId: id, widgetType, title: kind.title, position: { x, y, ...kind.position }, enabled: true,
        status: "READY" as Widget["status"], settings: kind.settings.parse(settings) as Record<string, unknown>, createdAt: at, updatedAt: at,
      };
    }),
  });
  state.layouts = [
    layout("layout-family", { type: "FAMILY" }, [
      ["weather.today-hourly", 0, 0, { locationId: "loc-koeln" }], ["calendar.agenda", 6, 0], ["tasks.today", 0, 4], ["routines.today", 4, 4],
      ["notes.board", 8, 4, { allowAnonymous: true }], ["stars.summary", 0, 8], ["football.matches", 4, 8], ["parent.verifications", 8, 8],
      ["weather.rain-radar", 0, 13, { locationId: "loc-koeln" }],
      // The rest of the catalogue, so the kiosk home shows every widget type.
      ["calendar.view", 0, 18], ["weather.multi-day", 8, 18, { locationId: "loc-koeln" }], ["weather.daily-advice", 8, 22, { locationId: "loc-koeln" }],
      ["timetable.view", 0, 24, { timetableId: "tt-ben" }], ["timetable.webuntis", 6, 24, { connectionId: "int-webuntis" }],
      ["library.loans", 0, 29, { accountIds: ["int-bibliothek"] }], ["canteen.pca", 4, 29, { integrationIds: ["int-mensa"] }],
    ]),
    layout("layout-ben", { type: "USER", userId: "user-ben" }, [
      ["timetable.view", 0, 0, { timetableId: "tt-ben" }], ["routines.today", 6, 0], ["tasks.today", 6, 4], ["library.loans", 0, 5, { accountIds: ["int-bibliothek"] }],
      ["canteen.pca", 4, 5, { integrationIds: ["int-mensa"] }], ["timetable.webuntis", 0, 9, { connectionId: "int-webuntis" }],
    ]),
    layout("layout-lena", { type: "USER", userId: "user-lena" }, [["timetable.view", 0, 0, { timetableId: "tt-lena" }], ["routines.today", 6, 0], ["tasks.today", 6, 4]]),
    layout("layout-anna", { type: "USER", userId: "user-anna" }, [
      ["calendar.view", 0, 0], ["weather.multi-day", 8, 0, { locationId: "loc-koeln" }], ["weather.daily-advice", 8, 4, { locationId: "loc-koeln" }], ["parent.verifications", 0, 6],
    ]),
    layout("layout-jonas", { type: "USER", userId: "user-jonas" }, [["calendar.agenda", 0, 0], ["football.matches", 4, 0]]),
  ];

  // Lena's school timetable comes from the failing connection: the core marks its data stale.
  const lenaSchool = WIDGET_KINDS["timetable.webuntis"];
  state.layouts.find((l) => l.id === "layout-lena")!.widgets.push({
    id: "widget-lena-webuntis", layoutId: "layout-lena", widgetType: "timetable.webuntis", title: lenaSchool.title,
    position: { x: 0, y: 9, ...lenaSchool.position }, enabled: true, status: "STALE",
    settings: lenaSchool.settings.parse({ connectionId: "int-webuntis-lena", view: "DAY" }) as Record<string, unknown>, createdAt: at, updatedAt: at,
  });

  // ---- sync jobs, audit, logs
  const job = (id: string, provider: string, entityType: string, entityId: string, entityName: string | null, status: State["syncJobs"][number]["status"], minutesAgo: number, extra: Partial<State["syncJobs"][number]> = {}) => ({
    id, familyId: FAMILY, provider, entityType, entityId, entityName, operation: "SYNC" as const, payloadJson: null, status, attempts: 1,
    startedAt: ago(minutesAgo), completedAt: status === "DONE" ? ago(minutesAgo - 1) : null, nextRetryAt: null, errorCategory: null, lastError: null,
    createdAt: ago(minutesAgo + 1), updatedAt: ago(minutesAgo - 1), ...extra,
  });
  state.syncJobs = [
    job("sync-google", "GOOGLE", "CALENDAR", "cal-arbeit-anna", "Arbeit Anna", "DONE", 60),
    job("sync-bibliothek", "LMSCLOUD", "LMSCLOUD_ACCOUNT", "int-bibliothek", "Stadtbibliothek Köln", "FAILED", 180, {
      attempts: 3, errorCategory: "NETWORK_ERROR", lastError: "Connection timed out\nafter 30 s",
    }),
    job("sync-event", "GOOGLE", "CALENDAR_EVENT", "evt-arbeit", null, "PENDING", 5, { operation: "UPDATE", startedAt: null, nextRetryAt: new Date(now.getTime() + 10 * 60_000).toISOString() }),
  ];
  const audit = (id: string, actor: StoredUser | null, action: State["auditLogs"][number]["action"], entityType: State["auditLogs"][number]["entityType"], entityId: string | null, minutesAgo: number) => ({
    id, familyId: FAMILY, actorUserId: actor?.id ?? null, actorDisplayName: actor?.displayName ?? null, action, entityType, entityId, metadata: {}, createdAt: ago(minutesAgo),
  });
  const [anna, jonas] = state.users;
  state.auditLogs = [
    audit("audit-4", jonas, "TASK_VERIFIED", "TASK", "task-muell", 180),
    audit("audit-3", null, "BACKUP_CREATED", "SYSTEM", null, 24 * 60),
    audit("audit-2", anna, "PARENT_LOGIN_SUCCEEDED", "USER", "user-anna", 25 * 60),
    audit("audit-1", anna, "USER_CREATED", "USER", "user-lena", 7 * 24 * 60),
  ];
  const log = (id: string, component: State["systemLogs"][number]["component"], severity: State["systemLogs"][number]["severity"], message: string, minutesAgo: number, fields: Record<string, unknown> = {}) => ({
    id, timestamp: ago(minutesAgo), component, stream: component === "supervisor" ? ("file" as const) : ("stdout" as const), severity, message, fields, runtimeInstanceId: null, pid: null,
  });
  state.systemLogs = [
    log("log-1", "supervisor", "info", "Tovena ist bereit.", 240),
    log("log-2", "core", "info", "core listening", 241, { httpUrl: "http://127.0.0.1:4317" }),
    log("log-3", "core", "warn", "library sync failed", 180, { integrationId: "int-bibliothek" }),
    log("log-4", "ui", "info", "kiosk window opened", 239),
    log("log-5", "core", "debug", "weather cache refreshed", 30),
    log("log-6", "core", "error", "sync job failed after 3 attempts", 179, { jobId: "sync-bibliothek" }),
  ];
  return state;
}
