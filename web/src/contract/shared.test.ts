import { describe } from "vitest";
import { DataEnvelope, ErrorEnvelope, ListEnvelope, PagedListEnvelope } from "./envelopes.js";
import {
  FamilySetupInput,
  PinLoginResult,
  Profile,
  UpdateUserInput,
  User,
  UserPinInput,
  UserPresentationInput,
} from "./people.js";
import { AvatarValue, DateString, HexColor, LessonTime, Pin, TimeOfDay, Timestamp } from "./primitives.js";
import { HealthReport } from "./system.js";
import { Task } from "./tasks.js";
import { type ContractRow, runContractTable } from "./testing/table.js";
import { sampleHealthReport, samplePersonalDashboard, sampleProfile, sampleTask, sampleUser } from "./testing/samples.js";
import { PersonalDashboard } from "./dashboards.js";
import { EventEnvelope } from "./events.js";

const bareUser = {
  id: "u1",
  familyId: "f1",
  displayName: "Ben",
  role: "CHILD",
  active: true,
  permissions: [],
};

const health = sampleHealthReport();

describe("primitives", () => {
  runContractTable([
    ["avatar preset", AvatarValue, "rocket", true, "rocket"],
    ["avatar code of 15 letters and digits", AvatarValue, "aB3dE6gH9jK2mN5", true],
    ["preset with a capital first letter", AvatarValue, "Rocket", false],
    ["avatar code of 14 characters", AvatarValue, "aB3dE6gH9jK2mN", false],
    ["avatar code of 16 characters", AvatarValue, "aB3dE6gH9jK2mN5p", false],
    ["avatar code with an underscore", AvatarValue, "aB3dE6gH9jK2m_5", false],
    ["avatar code with a hyphen", AvatarValue, "aB3dE6gH9jK2m-5", false],
    ["29 February of a leap year", Timestamp, "2024-02-29T10:00:00Z", true],
    ["milliseconds and an offset", Timestamp, "2024-01-15T10:00:00.123+01:00", true],
    ["29 February of a common year", Timestamp, "2023-02-29T10:00:00Z", false],
    ["time without seconds", Timestamp, "2024-01-15T10:00Z", false],
    ["time without Z or offset", Timestamp, "2024-01-15T10:00:00", false],
    ["offset without colon", Timestamp, "2024-01-15T10:00:00+0100", false],
    ["hour 24", Timestamp, "2024-01-15T24:00:00Z", false],
    ["date string without range check", DateString, "2024-13-45", true],
    ["date string with a short year", DateString, "24-01-15", false],
    ["time of day 23:59", TimeOfDay, "23:59", true],
    ["time of day 24:00", TimeOfDay, "24:00", false],
    ["lesson time without range check", LessonTime, "99:99", true],
    ["hex colour of either case", HexColor, "#aBcDeF", true],
    ["hex colour of three digits", HexColor, "#abc", false],
    ["PIN of 4 digits", Pin, "0123", true],
    ["PIN of 8 digits", Pin, "01234567", true],
    ["PIN of 3 digits", Pin, "012", false],
    ["PIN of 9 digits", Pin, "012345678", false],
    ["PIN with a letter", Pin, "01a3", false],
  ]);
});

describe("envelopes and whole replies", () => {
  const userWithUnknownKey = { ...sampleUser(), permissions: ["task.verify", "task.fly"] };
  runContractTable([
    ["list of users", ListEnvelope(User), { data: [sampleUser()], meta: { count: 1 } }, true],
    [
      "one unknown permission key fails the whole list",
      ListEnvelope(User),
      { data: [sampleUser(), userWithUnknownKey], meta: { count: 2 } },
      false,
      "data.1.permissions.1",
    ],
    ["negative count", ListEnvelope(User), { data: [], meta: { count: -1 } }, false, "meta.count"],
    [
      "last page",
      PagedListEnvelope(Task),
      { data: [sampleTask()], meta: { count: 1, nextCursor: null } },
      true,
    ],
    ["personal dashboard reply", DataEnvelope(PersonalDashboard), { data: samplePersonalDashboard() }, true],
    [
      "unknown permission key in a personal dashboard",
      DataEnvelope(PersonalDashboard),
      { data: { ...samplePersonalDashboard(), user: userWithUnknownKey } },
      false,
      "data.user.permissions.1",
    ],
    [
      "task whose due time lacks seconds",
      DataEnvelope(Task),
      { data: { ...sampleTask(), dueAt: "2024-03-04T18:00+01:00" } },
      false,
      "data.dueAt",
    ],
    [
      "task due on 29 February of a common year",
      DataEnvelope(Task),
      { data: { ...sampleTask(), dueAt: "2023-02-29T18:00:00Z" } },
      false,
      "data.dueAt",
    ],
    [
      "error without details",
      ErrorEnvelope,
      { error: { code: "FORBIDDEN", message: "Forbidden" } },
      true,
      { error: { code: "FORBIDDEN", message: "Forbidden" } },
    ],
    ["error with null details", ErrorEnvelope, { error: { code: "X", message: "m", details: null } }, true],
  ]);
});

describe("shared records", () => {
  runContractTable([
    [
      "user without the defaulted fields",
      User,
      bareUser,
      true,
      { ...bareUser, avatar: null, color: null, theme: "SYSTEM", backgroundColor: null, pinConfigured: false },
    ],
    ["user with a null theme (defaults fill only absent keys)", User, { ...bareUser, theme: null }, false, "theme"],
    [
      "user with an extra key drops it",
      User,
      { ...sampleUser(), familyName: "Muster" },
      true,
      sampleUser(),
    ],
    ["display name of 81 characters", User, { ...bareUser, displayName: "x".repeat(81) }, false, "displayName"],
    [
      "display name of 80 characters outside the basic plane",
      User,
      { ...bareUser, displayName: "😀".repeat(80) },
      true,
    ],
    ["profile", Profile, sampleProfile(), true, sampleProfile()],
    ["profile with familyId", Profile, { ...sampleProfile(), familyId: "f1" }, false, "Unrecognized key"],
    ["profile with permissions", Profile, { ...sampleProfile(), permissions: [] }, false, "Unrecognized key"],
    ["star total beyond safe integers", Profile, { ...sampleProfile(), starTotal: 2 ** 53 }, false, "starTotal"],
    ["fractional star total", Profile, { ...sampleProfile(), starTotal: 1.5 }, false, "starTotal"],
    ["trimmed display name change", UpdateUserInput, { displayName: "  Anna  " }, true, { displayName: "Anna" }],
    ["blank display name change", UpdateUserInput, { displayName: "   " }, false, "displayName"],
    ["presentation with another key", UserPresentationInput, { color: null, role: "PARENT" }, false, "Unrecognized key"],
    ["PIN removal", UserPinInput, { pin: null }, true, { pin: null }],
    [
      "family set-up with default zone and locale",
      FamilySetupInput,
      { familyName: " Muster ", parentDisplayName: " Anna ", parentPin: "1234" },
      true,
      { familyName: "Muster", parentDisplayName: "Anna", parentPin: "1234", timezone: "Europe/Berlin", locale: "de-DE" },
    ],
    [
      "refused sign-in as a success reply",
      PinLoginResult,
      { authenticated: false, sessionToken: null, scope: null, role: null, userId: null },
      true,
    ],
    ["health report", HealthReport, health, true, health],
    ["health report of another service", HealthReport, { ...health, service: "other-server" }, false, "service"],
  ] satisfies ContractRow[]);
});

const event = {
  id: "evt-1",
  name: "task.completed",
  occurredAt: "2024-03-04T07:30:00.000Z",
  familyId: "f1",
  payload: { taskId: "task-1" },
};

describe("event envelope", () => {
  runContractTable([
    ["event without actor and correlation", EventEnvelope, event, true, event],
    ["event of the system, outside any family", EventEnvelope, { ...event, familyId: null, actorUserId: null }, true],
    ["event without id", EventEnvelope, { ...event, id: undefined }, false, "id"],
    ["event name of 121 characters", EventEnvelope, { ...event, name: "x".repeat(121) }, false, "name"],
    ["event without family key", EventEnvelope, { ...event, familyId: undefined }, false, "familyId"],
  ] satisfies ContractRow[]);
});
