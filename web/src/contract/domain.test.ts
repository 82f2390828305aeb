import { describe } from "vitest";
import { CalendarEvent, CalendarEventInput, CalendarEventPatch, CalendarInput, GoogleImportInput } from "./calendars.js";
import { FaceEnrollment, FaceIdentity, FaceThresholdInput, PasskeyAuthenticationResult, VisionSettings, VisionSettingsPatch } from "./identity.js";
import { Integration, IntegrationTestResult, PcaKantineConfig, WebuntisConfig } from "./integrations.js";
import { AuditLogEntry, SyncJob, SystemLogEntry, SystemLogQuery } from "./system.js";
import { RoutineInstance, RoutineTemplateInput, Task, TaskInput, TaskPatch, TaskTemplateInput } from "./tasks.js";
import { type ContractRow, runContractTable } from "./testing/table.js";
import {
  sampleCalendar,
  sampleEvent,
  sampleIntegration,
  sampleRoutine,
  sampleTask,
  sampleTimetableEntry,
} from "./testing/samples.js";
import { TimetableCsvPreview, TimetableEntryInput, TimetableEntryPatch } from "./timetables.js";

const NOW = "2024-03-04T07:30:00Z";

describe("calendars and events", () => {
  runContractTable([
    ["event", CalendarEvent, sampleEvent(), true, sampleEvent()],
    [
      "event whose calendar carries its access list drops the list",
      CalendarEvent,
      { ...sampleEvent(), calendar: sampleCalendar() },
      true,
      sampleEvent(),
    ],
    ["event of version 0", CalendarEvent, { ...sampleEvent(), version: 0 }, false, "version"],
    [
      "new calendar with its defaults",
      CalendarInput,
      { name: "  Schule " },
      true,
      {
        name: "Schule",
        color: "#2563eb",
        provider: "LOCAL",
        readOnly: false,
        selected: true,
        active: true,
        isFamilyCalendar: false,
        access: [],
      },
    ],
    ["calendar name of 161 characters", CalendarInput, { name: "k".repeat(161) }, false, "name"],
    [
      "event change defaults to this instance",
      CalendarEventPatch,
      { title: " Probe " },
      true,
      { title: "Probe", recurrenceEditScope: "THIS_INSTANCE" },
    ],
    [
      "new event without seconds in its start",
      CalendarEventInput,
      { title: "Probe", startAt: "2024-03-04T15:00Z", endAt: "2024-03-04T16:00:00Z", calendarId: "c" },
      false,
      "startAt",
    ],
    [
      "Google import without an external id",
      GoogleImportInput,
      { provider: "GOOGLE", calendars: [{ name: "Arbeit", provider: "GOOGLE", calendarAccountId: "a1" }] },
      false,
      "calendars.0.externalId",
    ],
    [
      "Google import of a local calendar",
      GoogleImportInput,
      { provider: "GOOGLE", calendars: [{ name: "Arbeit", provider: "LOCAL", externalId: "x", calendarAccountId: "a1" }] },
      false,
      "calendars.0.provider",
    ],
  ] satisfies ContractRow[]);
});

describe("tasks and routines", () => {
  runContractTable([
    ["task", Task, sampleTask(), true, sampleTask()],
    ["task with four stars", Task, { ...sampleTask(), stars: 4 }, false, "stars"],
    [
      "new task for one assignee",
      TaskInput,
      { title: " Müll rausbringen ", assigneeId: "u1" },
      true,
      { title: "Müll rausbringen", assigneeId: "u1", verificationRequired: true },
    ],
    ["new task without anyone", TaskInput, { title: "Müll", assigneeIds: [] }, false, ": ASSIGNEE_REQUIRED"],
    [
      "new task with an empty list beside an assignee",
      TaskInput,
      { title: "Müll", assigneeId: "u1", assigneeIds: [] },
      false,
      ["assigneeIds: Too small: expected array to have >=1 items"],
    ],
    ["task description of 2001 characters", TaskInput, { title: "M", assigneeId: "u", description: "d".repeat(2001) }, false, "description"],
    ["task change without defaults or assignee rule", TaskPatch, { stars: 1 }, true, { stars: 1 }],
    ["empty task change", TaskPatch, {}, true, {}],
    [
      "new template with its defaults",
      TaskTemplateInput,
      {},
      true,
      { verificationRequired: false, priority: "NORMAL", active: true },
    ],
    ["routine", RoutineInstance, sampleRoutine(), true, sampleRoutine()],
    ["routine visible from 24:00", RoutineInstance, { ...sampleRoutine(), visibleFromTime: "24:00" }, false, "visibleFromTime"],
    [
      "routine steps are required by default",
      RoutineTemplateInput,
      { steps: [{ title: " Zähne putzen " }] },
      true,
      { verificationRequired: false, active: true, steps: [{ title: "Zähne putzen", required: true }] },
    ],
    ["routine template without steps", RoutineTemplateInput, { steps: [] }, false, "steps"],
  ] satisfies ContractRow[]);
});

describe("timetables", () => {
  const { id, timetableVersionId, ...previewEntry } = sampleTimetableEntry();
  runContractTable([
    [
      "lesson without day and times",
      TimetableEntryInput,
      { subject: "Mathe" },
      false,
      [
        "weekday: weekday required for lessons",
        "startTime: startTime required for lessons",
        "endTime: endTime required for lessons",
      ],
    ],
    [
      "lesson with null times",
      TimetableEntryInput,
      { entryType: "LESSON", weekday: "FRIDAY", startTime: null, endTime: "09:00" },
      false,
      ["startTime: startTime required for lessons"],
    ],
    ["break without day and times", TimetableEntryInput, { entryType: "BREAK" }, true, { entryType: "BREAK", subject: "Pause" }],
    ["room of 81 characters", TimetableEntryInput, { entryType: "BREAK", room: "r".repeat(81) }, false, "room"],
    ["entry change keeps absent fields absent", TimetableEntryPatch, { room: " B2 " }, true, { room: "B2" }],
    [
      "CSV preview",
      TimetableCsvPreview,
      {
        entries: [{ ...previewEntry, periodNumber: null }],
        summary: { entryCount: 1, dayCount: 1, subjectCount: 1 },
        warnings: [],
        errors: [],
      },
      true,
    ],
    [
      "CSV preview entry without position",
      TimetableCsvPreview,
      {
        entries: [{ ...previewEntry, position: undefined }],
        summary: { entryCount: 1, dayCount: 1, subjectCount: 1 },
        warnings: [],
        errors: [],
      },
      false,
      "entries.0.position",
    ],
  ] satisfies ContractRow[]);
});

describe("external connections", () => {
  const library = { ok: true, loanCount: 2, error: null };
  runContractTable([
    [
      "library connection drops a stray password",
      Integration,
      { ...sampleIntegration(), password: "secret" },
      true,
      sampleIntegration(),
    ],
    ["connection of an unknown type", Integration, { ...sampleIntegration(), type: "moodle" }, false, "type"],
    [
      "WebUntis connection without its school",
      Integration,
      { ...sampleIntegration(), type: "webuntis", schoolUrl: "https://x", username: "u", hasMobileKey: false, className: null },
      false,
      "school",
    ],
    [
      "canteen without school number or portal",
      PcaKantineConfig,
      { name: "Mensa", schoolNumber: "   ", username: "ben" },
      false,
      ["schoolNumber: PCA_KANTINE_SCHOOL_NUMBER_OR_PORTAL_URL_REQUIRED"],
    ],
    [
      "canteen with a portal only",
      PcaKantineConfig,
      { name: "Mensa", portalUrl: " https://mensa.example ", username: "ben" },
      true,
      { name: "Mensa", portalUrl: "https://mensa.example", username: "ben" },
    ],
    [
      "WebUntis password is kept as typed",
      WebuntisConfig,
      { name: " Schule ", schoolUrl: "a.b", school: "s", username: "u", password: " pw " },
      true,
      { name: "Schule", schoolUrl: "a.b", school: "s", username: "u", password: " pw " },
    ],
    ["WebUntis mobile key of 7 characters", WebuntisConfig, { name: "S", schoolUrl: "a.b", school: "s", username: "u", mobileKey: "1234567" }, false, "mobileKey"],
    ["library test result", IntegrationTestResult, library, true, library],
    [
      "WebUntis test result wins over the later forms",
      IntegrationTestResult,
      { ...library, personResolved: true, lessonCount: 5 },
      true,
      { ok: true, personResolved: true, lessonCount: 5, error: null },
    ],
    [
      "canteen test result",
      IntegrationTestResult,
      { ok: true, orderedMealCount: 1, orderedMeals: [{ date: "2024-03-04", title: "Nudeln" }], error: null },
      true,
    ],
    ["test result of no known form", IntegrationTestResult, { ok: true, error: null }, false],
  ] satisfies ContractRow[]);
});

describe("passkeys, vision and faces", () => {
  const enrollment = {
    id: "e1",
    userId: "u1",
    status: "ACTIVE",
    expiresAt: NOW,
    requiredSamples: 5,
    acceptedSamples: 0,
    modelVersion: "m1",
  };
  const identity = {
    id: "fi1",
    familyId: "f1",
    userId: "u1",
    modelVersion: "m1",
    matchThreshold: 0.5,
    active: true,
    createdAt: NOW,
    updatedAt: NOW,
  };
  runContractTable([
    [
      "face enrolment with its defaults",
      FaceEnrollment,
      enrollment,
      true,
      { ...enrollment, rejectedSamples: 0, currentPose: null, lastRejectedReason: null },
    ],
    ["face identity with one template by default", FaceIdentity, identity, true, { ...identity, templateCount: 1 }],
    ["threshold 0.3", FaceThresholdInput, { matchThreshold: 0.3 }, false, "matchThreshold"],
    ["threshold 0.35", FaceThresholdInput, { matchThreshold: 0.35 }, true],
    ["threshold 0.92", FaceThresholdInput, { matchThreshold: 0.92 }, true],
    [
      "passkey sign-in that failed",
      PasskeyAuthenticationResult,
      { authenticated: false, sessionToken: "t", userId: "u1" },
      false,
      "authenticated",
    ],
    [
      "vision settings with their defaults",
      VisionSettings,
      {},
      true,
      {
        visionEnabled: true,
        motionEnabled: true,
        wakeOnMotion: true,
        faceRecognitionEnabled: true,
        autoProfileEnabled: true,
        cameraId: null,
      },
    ],
    ["vision settings change without defaults", VisionSettingsPatch, { wakeOnMotion: false }, true, { wakeOnMotion: false }],
  ] satisfies ContractRow[]);
});

describe("sync jobs, logs and audit", () => {
  const logLine = { id: "l1", timestamp: NOW, component: "core", stream: "stdout", severity: "info", message: "ok" };
  const syncJob = {
    id: "s1",
    familyId: "f1",
    provider: "GOOGLE",
    entityType: "CALENDAR_EVENT",
    entityId: "e1",
    entityName: null,
    operation: "UPDATE_SERIES",
    payloadJson: null,
    status: "RETRY_WAIT",
    attempts: 2,
    startedAt: null,
    completedAt: null,
    nextRetryAt: NOW,
    errorCategory: "RATE_LIMITED",
    lastError: null,
    createdAt: NOW,
    updatedAt: NOW,
  };
  const audit = {
    id: "a1",
    familyId: "f1",
    actorUserId: null,
    actorDisplayName: null,
    action: "WIDGET_MOVED",
    entityType: "WIDGET",
    entityId: null,
    metadata: { from: { x: 0 } },
    createdAt: NOW,
  };
  runContractTable([
    [
      "log line with its defaults",
      SystemLogEntry,
      logLine,
      true,
      { ...logLine, fields: {}, runtimeInstanceId: null, pid: null },
    ],
    ["log line of pid 0", SystemLogEntry, { ...logLine, pid: 0 }, false, "pid"],
    ["log query with the limit as text", SystemLogQuery, { limit: "50", component: ["core", "ui"] }, true, { limit: 50, component: ["core", "ui"] }],
    ["log query with limit 0", SystemLogQuery, { limit: "0" }, false, "limit"],
    ["log query with limit 1001", SystemLogQuery, { limit: 1001 }, false, "limit"],
    ["log query with a word as limit", SystemLogQuery, { limit: "viele" }, false, "limit"],
    ["sync job", SyncJob, syncJob, true, syncJob],
    ["sync job with negative attempts", SyncJob, { ...syncJob, attempts: -1 }, false, "attempts"],
    ["audit entry", AuditLogEntry, audit, true, audit],
    ["audit entry of an unknown action", AuditLogEntry, { ...audit, action: "WIDGET_SHAKEN" }, false, "action"],
  ] satisfies ContractRow[]);
});
