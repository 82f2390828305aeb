// Who may do what, asked with each member's session: PINs at sign-in, the
// ways into another person's account (PIN, face, passkeys), timetable plans,
// which calendars a dashboard shows, and the names and rights people carry.
import { describe, expect, it } from "vitest";

import { call } from "./support/inProcess.ts";
import { outcome, useFamilyCore, type Member } from "./support/family.ts";

const family = useFamilyCore();

interface Person {
  id: string;
  displayName: string;
  permissions: string[];
  pinConfigured: boolean;
}

const pinSignIn = async (body: { userId: string; pin?: string }) => {
  const reply = await call(family.core.base, "POST", "/api/v1/auth/session/pin", { body });
  return (reply.body as { data: { authenticated: boolean; scope: string | null } }).data;
};

describe("signing in with a PIN", () => {
  it.each([
    ["Ben without a PIN, after Anna set one", "4321", { userId: "user-ben" }, { authenticated: false, scope: null }],
    ["Ben with a wrong PIN", "4321", { userId: "user-ben", pin: "1111" }, { authenticated: false, scope: null }],
    ["Ben with his PIN", "4321", { userId: "user-ben", pin: "4321" }, { authenticated: true, scope: "SELF" }],
    ["Ben without a PIN, after Anna removed it", null, { userId: "user-ben" }, { authenticated: true, scope: "SELF" }],
    ["Lena, who has none, without a PIN", undefined, { userId: "user-lena" }, { authenticated: true, scope: "SELF" }],
    ["Lena, who has none, with a PIN given", undefined, { userId: "user-lena", pin: "1234" }, { authenticated: false, scope: null }],
    ["Anna without her PIN", undefined, { userId: "user-anna" }, { authenticated: false, scope: null }],
  ] as const)("%s", async (_case, bensPin, body, expected) => {
    if (bensPin !== undefined) {
      expect((await family.as("anna", "PATCH", "/users/user-ben/pin", { pin: bensPin })).status).toBe(200);
    }
    expect(await pinSignIn(body)).toMatchObject(expected);
  });
});

describe("another person's face, enrolment, threshold and passkeys", () => {
  const annasFace = async () =>
    (await family.read<Array<{ id: string; userId: string; matchThreshold: number }>>("/vision/face-identities?userId=user-anna"))[0] ?? null;

  it.each<[string, Member, string, string, unknown, number | string]>([
    ["Jonas (profile.manage) starts an enrolment of Anna", "jonas", "POST", "/vision/enrollments", { userId: "user-anna" }, "403 FORBIDDEN"],
    ["Jonas loosens Anna's threshold", "jonas", "PATCH", "/vision/face-identities/face-anna/threshold", { matchThreshold: 0.35 }, "403 FORBIDDEN"],
    ["Jonas removes Anna's face", "jonas", "DELETE", "/vision/face-identities/users/user-anna", undefined, "403 FORBIDDEN"],
    ["Jonas lists Anna's faces", "jonas", "GET", "/vision/face-identities?userId=user-anna", undefined, "403 FORBIDDEN"],
    ["Jonas lists Anna's passkeys", "jonas", "GET", "/users/user-anna/passkeys", undefined, "403 FORBIDDEN"],
    ["the manager removes Anna's face (rights the manager lacks)", "manager", "DELETE", "/vision/face-identities/users/user-anna", undefined, "403 FORBIDDEN"],
    ["the manager starts an enrolment of Ben (rights the manager lacks)", "manager", "POST", "/vision/enrollments", { userId: "user-ben" }, "403 FORBIDDEN"],
    ["Ben (no profile.manage) starts his own enrolment", "ben", "POST", "/vision/enrollments", { userId: "user-ben" }, "403 FORBIDDEN"],
    ["the manager starts an enrolment of Lena (all her rights held)", "manager", "POST", "/vision/enrollments", { userId: "user-lena" }, 200],
    ["Jonas starts his own enrolment", "jonas", "POST", "/vision/enrollments", { userId: "user-jonas" }, 200],
    ["Jonas lists his own passkeys", "jonas", "GET", "/users/user-jonas/passkeys", undefined, 200],
    ["Anna (admin) lists Jonas's passkeys", "anna", "GET", "/users/user-jonas/passkeys", undefined, 200],
    ["Anna loosens her own threshold", "anna", "PATCH", "/vision/face-identities/face-anna/threshold", { matchThreshold: 0.5 }, 200],
  ])("%s", async (_case, who, method, path, body, expected) => {
    const enrolmentsBefore = family.core.app.state.faceEnrollments.length;
    const reply = await family.as(who, method, path, body);
    expect(outcome(reply)).toBe(expected);
    const face = await annasFace();
    if (expected === 200) return;
    // Refused: Anna's face is as it was, and no enrolment was started.
    expect(face).toMatchObject({ id: "face-anna", matchThreshold: 0.6 });
    expect(family.core.app.state.faceEnrollments).toHaveLength(enrolmentsBefore);
  });

  it("lists, without a person named, only the faces of people the session may manage", async () => {
    const jonas = await family.as("jonas", "GET", "/vision/face-identities");
    expect(jonas).toMatchObject({ status: 200, body: { data: [] } });
    const anna = await family.as("anna", "GET", "/vision/face-identities");
    expect((anna.body as { data: Array<{ id: string }> }).data.map((face) => face.id)).toEqual(["face-anna"]);
  });

  it("shows another person's enrolment only to who may manage that person", async () => {
    const started = await family.as("anna", "POST", "/vision/enrollments", { userId: "user-anna" });
    const id = (started.body as { data: { id: string } }).data.id;
    expect(outcome(await family.as("jonas", "GET", `/vision/enrollments/${id}`))).toBe("403 FORBIDDEN");
    expect(outcome(await family.as("jonas", "POST", `/vision/enrollments/${id}/cancel`))).toBe("403 FORBIDDEN");
    expect((await family.read<{ status: string }>(`/vision/enrollments/${id}`)).status).toBe("ACTIVE");
  });
});

describe("one's own PIN, on both routes", () => {
  it.each<[string, "pin route" | "person route", Member, number | string]>([
    ["Jonas (no profile.pin.change)", "pin route", "jonas", "403 FORBIDDEN"],
    ["Jonas (no profile.pin.change)", "person route", "jonas", "403 FORBIDDEN"],
    ["the manager (admin.users.manage alone)", "pin route", "manager", "403 FORBIDDEN"],
    ["the manager (admin.users.manage alone)", "person route", "manager", "403 FORBIDDEN"],
    ["the PIN changer (profile.pin.change)", "pin route", "pinChanger", 200],
    ["the PIN changer (profile.pin.change)", "person route", "pinChanger", 200],
    ["Anna (admin)", "pin route", "anna", 200],
  ])("%s through the %s", async (_case, route, who, expected) => {
    const id = await family.id(who);
    const path = route === "pin route" ? `/users/${id}/pin` : `/users/${id}`;
    expect(outcome(await family.as(who, "PATCH", path, { pin: "97531" }))).toBe(expected);
    expect((await pinSignIn({ userId: id, pin: "97531" })).authenticated).toBe(expected === 200);
  });
});

describe("timetable plans", () => {
  interface Summary {
    timetable: { id: string; name: string; active: boolean };
    currentVersion: { id: string } | null;
  }
  const plans = async () => [
    ...(await family.read<Summary[]>("/timetables?userId=user-ben")),
    ...(await family.read<Summary[]>("/timetables?userId=user-lena")),
  ];
  const lesson = { entryType: "LESSON", weekday: "SATURDAY", periodNumber: 1, startTime: "08:00", endTime: "08:45", subject: "Schach", position: 0 };

  it.each<[string, Member, string, string, unknown, number | string]>([
    ["Jonas (timetable.edit) renames Ben's plan", "jonas", "PATCH", "/timetables/tt-ben", { name: "Weg" }, "403 FORBIDDEN"],
    ["Jonas deactivates Ben's plan", "jonas", "PATCH", "/timetables/tt-ben", { active: false }, "403 FORBIDDEN"],
    ["Jonas creates a plan for Ben", "jonas", "POST", "/timetables", { personId: "user-ben", name: "Neu", validFrom: "2030-01-01" }, "403 FORBIDDEN"],
    ["Lena renames her own plan", "lena", "PATCH", "/timetables/tt-lena", { name: "Weg" }, "403 FORBIDDEN"],
    ["Lena deletes her own plan", "lena", "DELETE", "/timetables/tt-lena", undefined, "403 FORBIDDEN"],
    ["Lena adds a version to her own plan", "lena", "POST", "/timetables/tt-lena/versions", { validFrom: "2030-01-01" }, "403 FORBIDDEN"],
    ["Lena suspends her own plan", "lena", "POST", "/timetables/tt-lena/suspensions", { from: "2030-01-01", to: "2030-01-02", reason: "Frei" }, "403 FORBIDDEN"],
    ["Lena imports a version into her own plan", "lena", "POST", "/timetables/csv/import", { timetableId: "tt-lena", validFrom: "2030-01-01", csv: "MONDAY,1,08:00,08:45,Mathe" }, "403 FORBIDDEN"],
    ["Lena writes an entry of her own plan", "lena", "POST", "/timetable-versions/tt-lena-v1/entries", lesson, 200],
    ["Anna renames Ben's plan", "anna", "PATCH", "/timetables/tt-ben", { name: "Klasse 3b (neu)" }, 200],
  ])("%s", async (_case, who, method, path, body, expected) => {
    const before = await plans();
    expect(outcome(await family.as(who, method, path, body))).toBe(expected);
    if (expected === 200) return;
    expect(await plans()).toEqual(before);
  });
});

describe("calendars of a calendar widget", () => {
  const addWidget = async (scope: object, widgetType: string, settings: object) => {
    await family.as("anna", "POST", "/dashboard-layouts/widgets", { scope, widget: { widgetType, settings } });
    expect((await family.as("anna", "POST", "/dashboard-layouts/publish", scope)).status).toBe(200);
  };
  interface WidgetData {
    widgetType: string;
    renderData: { calendars: Array<{ id: string }>; events: Array<{ title: string; calendarId: string }> };
  }

  it.each<[string, string | null, string[], string[]]>([
    ["the family's dashboard, all chosen", null, [], ["cal-familie", "cal-sportverein"]],
    ["the family's dashboard, a calendar not on the home screen chosen", null, ["cal-schule"], []],
    ["Ben's dashboard, all chosen", "user-ben", [], ["cal-familie", "cal-sportverein"]],
    ["Ben's dashboard, one calendar he may see and one he may not chosen", "user-ben", ["cal-schule", "cal-familie"], ["cal-familie"]],
    ["Lena's dashboard, all chosen", "user-lena", [], ["cal-familie"]],
    ["Anna's dashboard, all chosen", "user-anna", [], ["cal-familie", "cal-schule", "cal-arbeit-anna", "cal-sportverein"]],
  ])("%s", async (_case, userId, calendarIds, expected) => {
    // The "selected" flag of a calendar has no say in what a dashboard shows.
    family.core.app.state.calendars.forEach((calendar, index) => (calendar.selected = index % 2 === 0));
    const scope = userId === null ? { type: "FAMILY" } : { type: "USER", userId };
    await addWidget(scope, "calendar.view", { calendarIds });
    const dashboard = await family.read<{ widgets: WidgetData[] }>(userId === null ? "/dashboard/family" : `/dashboard/users/${userId}`);
    const widget = dashboard.widgets.filter((candidate) => candidate.widgetType === "calendar.view").at(-1)!;
    expect(widget.renderData.calendars.map((calendar) => calendar.id)).toEqual(expected);
    expect(widget.renderData.events.every((event) => expected.includes(event.calendarId))).toBe(true);
    if (userId === "user-ben") expect(widget.renderData.events.map((event) => event.title)).not.toContain("Elternabend 3b");
  });
});

describe("names and rights of people", () => {
  const people = () => family.read<Person[]>("/users");

  it.each<[string, string, string, unknown, number | string, (list: Person[]) => void]>([
    ["a new person's name is trimmed", "POST", "/users", { displayName: "  Mia ", role: "CHILD" }, 200, (list) => {
      expect(list.map((p) => p.displayName)).toContain("Mia");
    }],
    ["a new person may not take Anna's name in other case", "POST", "/users", { displayName: " anna ", role: "CHILD" }, "409 USER_NAME_TAKEN", (list) => {
      expect(list).toHaveLength(4);
    }],
    ["Ben may not be renamed to Lena's name", "PATCH", "/users/user-ben", { displayName: "LENA" }, "409 USER_NAME_TAKEN", (list) => {
      expect(list.find((p) => p.id === "user-ben")?.displayName).toBe("Ben");
    }],
    ["Ben may keep his own name in other case", "PATCH", "/users/user-ben", { displayName: " BEN " }, 200, (list) => {
      expect(list.find((p) => p.id === "user-ben")?.displayName).toBe("BEN");
    }],
    ["a new person's repeated keys are stored once", "POST", "/users", { displayName: "Oma", role: "CHILD", permissions: ["task.complete", "task.complete", "task.claim"] }, 200, (list) => {
      expect(list.find((p) => p.displayName === "Oma")?.permissions).toEqual(["task.complete", "task.claim"]);
    }],
    ["Lena's repeated keys are stored once", "PATCH", "/users/user-lena", { permissions: ["task.complete", "task.claim", "task.claim"] }, 200, (list) => {
      expect(list.find((p) => p.id === "user-lena")?.permissions).toEqual(["task.complete", "task.claim"]);
    }],
  ])("%s", async (_case, method, path, body, expected, check) => {
    expect(outcome(await family.as("anna", method, path, body))).toBe(expected);
    check(await people());
  });

  it("lets a deleted person's name be used again", async () => {
    const made = await family.as("anna", "POST", "/users", { displayName: "Gast", role: "CHILD" });
    const id = (made.body as { data: { id: string } }).data.id;
    expect((await family.as("anna", "DELETE", `/users/${id}`)).status).toBe(200);
    expect(outcome(await family.as("anna", "POST", "/users", { displayName: "Gast", role: "CHILD" }))).toBe(200);
  });
});
