// The settings the core applies when it makes a widget's data: the week and
// the people of the stars, the due window and order of the loans, "Nur heute"
// of WebUntis, the day's task count with done tasks hidden, and widgets of
// outside services waiting for their connection.
import { describe, expect, it } from "vitest";

import type { WidgetType } from "../src/contract.ts";
import { addDays, localDate } from "../src/time.ts";
import { outcome, useFamilyCore } from "./support/family.ts";

const family = useFamilyCore();

interface WidgetRecord {
  id: string;
  widgetType: string;
  status: string;
  settings: Record<string, unknown>;
  renderData: Record<string, never> | null;
}

type Scope = { type: "FAMILY" } | { type: "USER"; userId: string };

/** A widget Anna adds to a dashboard and publishes, as the dashboard then shows it. */
async function published(scope: Scope, widgetType: WidgetType, settings: object): Promise<WidgetRecord> {
  const added = await family.as("anna", "POST", "/dashboard-layouts/widgets", { scope, widget: { widgetType, settings } });
  expect(added.status).toBe(200);
  const id = (added.body as { data: { widgets: Array<{ id: string }> } }).data.widgets.at(-1)!.id;
  expect((await family.as("anna", "POST", "/dashboard-layouts/publish", scope)).status).toBe(200);
  const dashboard = await family.read<{ widgets: WidgetRecord[] }>(scope.type === "FAMILY" ? "/dashboard/family" : `/dashboard/users/${scope.userId}`);
  return dashboard.widgets.find((widget) => widget.id === id)!;
}

const today = () => localDate(new Date(), "Europe/Berlin");
const weekday = (date: string) => new Date(`${date}T12:00:00Z`).getUTCDay();
/** The latest day on or before today that is the given weekday (0 Sunday … 6 Saturday). */
const lastDayOf = (day: number) => {
  let date = today();
  while (weekday(date) !== day) date = addDays(date, -1);
  return date;
};
const FAMILY: Scope = { type: "FAMILY" };
const BEN: Scope = { type: "USER", userId: "user-ben" };

describe("the data a widget's settings make", () => {
  it.each<[string, Scope, WidgetType, object, (widget: WidgetRecord) => void]>([
    ["stars: a week that starts on Sunday", FAMILY, "stars.summary", { weekStartsOn: "SUNDAY" }, ({ renderData }) => {
      expect([renderData!.weekStart, renderData!.weekEnd]).toEqual([lastDayOf(0), addDays(lastDayOf(0), 6)]);
    }],
    ["stars: a week that starts on Monday", FAMILY, "stars.summary", {}, ({ renderData }) => {
      expect([renderData!.weekStart, renderData!.weekEnd]).toEqual([lastDayOf(1), addDays(lastDayOf(1), 6)]);
    }],
    ["stars: all active people, the parents too", FAMILY, "stars.summary", { personIds: [] }, ({ renderData }) => {
      expect((renderData!.people as Array<{ id: string }>).map((p) => p.id)).toEqual(["user-anna", "user-jonas", "user-ben", "user-lena"]);
    }],
    ["stars: the chosen people", FAMILY, "stars.summary", { personIds: ["user-lena"] }, ({ renderData }) => {
      expect((renderData!.people as Array<{ id: string }>).map((p) => p.id)).toEqual(["user-lena"]);
    }],
    ["loans: due within two days, the overdue one first", BEN, "library.loans", { accountIds: ["int-bibliothek"], dueWithinDays: 2 }, ({ renderData }) => {
      expect((renderData!.loans as Array<{ id: string }>).map((loan) => loan.id)).toEqual(["loan-tiptoi", "loan-sachbuch"]);
      expect(renderData!.accounts).toEqual([expect.objectContaining({ id: "int-bibliothek", totalLoans: 4, nextDueDate: addDays(today(), -2) })]);
    }],
    ["loans: all due within 30 days, by due date", BEN, "library.loans", { accountIds: ["int-bibliothek"] }, ({ renderData }) => {
      expect((renderData!.loans as Array<{ id: string }>).map((loan) => loan.id)).toEqual(["loan-tiptoi", "loan-sachbuch", "loan-hexe", "loan-sams"]);
    }],
    ["loans: no card chosen yet", BEN, "library.loans", {}, (widget) => {
      expect([widget.status, widget.renderData]).toEqual(["CONFIG_REQUIRED", null]);
    }],
    ["canteen: no connection chosen yet", BEN, "canteen.pca", {}, (widget) => {
      expect([widget.status, widget.renderData]).toEqual(["CONFIG_REQUIRED", null]);
    }],
    ["WebUntis: only today", BEN, "timetable.webuntis", { connectionId: "int-webuntis", view: "DAY" }, ({ renderData }) => {
      const schoolDay = weekday(today()) >= 1 && weekday(today()) <= 5;
      expect((renderData!.days as Array<{ date: string }>).map((day) => day.date)).toEqual(schoolDay ? [today()] : []);
    }],
    ["WebUntis: the week, two weeks ahead", BEN, "timetable.webuntis", { connectionId: "int-webuntis", view: "WEEK" }, ({ renderData }) => {
      expect((renderData!.days as unknown[]).length).toBe(10);
    }],
    ["tasks: the day's count with done tasks hidden", FAMILY, "tasks.today", { showCompleted: false }, ({ renderData }) => {
      expect((renderData!.tasks as Array<{ status: string }>).map((task) => task.status)).toEqual(["OPEN", "OPEN", "OPEN"]);
      expect(renderData!.progress).toEqual({ completed: 2, total: 5 });
    }],
  ])("%s", async (_case, scope, widgetType, settings, check) => {
    check(await published(scope, widgetType, settings));
  });

  it("gives the demo's library and canteen widgets connections their settings forms accept", async () => {
    const integrations = await family.read<Array<{ id: string; type: string }>>("/integrations");
    const ofType = (type: string) => integrations.filter((i) => i.type === type).map((i) => i.id);
    for (const path of ["/dashboard/family", "/dashboard/users/user-ben"]) {
      const { widgets } = await family.read<{ widgets: WidgetRecord[] }>(path);
      for (const widget of widgets.filter((w) => w.widgetType === "library.loans")) {
        expect(widget.settings.accountIds).toEqual([expect.any(String)]);
        expect(ofType("lmscloud")).toEqual(expect.arrayContaining(widget.settings.accountIds as string[]));
      }
      for (const widget of widgets.filter((w) => w.widgetType === "canteen.pca")) {
        expect(widget.settings.integrationIds).toEqual([expect.any(String)]);
        expect(ofType("pca_kantine")).toEqual(expect.arrayContaining(widget.settings.integrationIds as string[]));
      }
    }
  });
});

describe("the plan a timetable widget shows", () => {
  const LENA: Scope = { type: "USER", userId: "user-lena" };
  interface Effective {
    timetable: { id: string; name: string } | null;
    active: boolean;
    inactiveReason: string | null;
    entries: Array<{ subject: string }>;
  }

  // Lena has "Klasse 1a" (tt-lena) in force and a deleted "Kita-Gruppe"; each case gives her a second active plan first.
  it.each<[string, string, string, boolean, string[]]>([
    ["the music school chosen beside her class", "music", "Musikschule Lena", true, ["Geige"]],
    ["her class chosen beside the music school", "tt-lena", "Klasse 1a", true, ["Deutsch", "Mathe", "Pause"]],
    ["the deleted plan chosen", "tt-lena-kita", "Kita-Gruppe", false, []],
  ])("%s", async (_case, chosen, name, active, subjects) => {
    const made = await family.as("anna", "POST", "/timetables", { personId: "user-lena", name: "Musikschule Lena", validFrom: addDays(today(), -7) });
    const music = (made.body as { data: { timetable: { id: string }; versions: Array<{ id: string }> } }).data;
    const lesson = { entryType: "LESSON", weekday: "MONDAY", periodNumber: 1, startTime: "15:00", endTime: "15:45", subject: "Geige" };
    expect((await family.as("anna", "POST", `/timetable-versions/${music.versions[0].id}/entries`, lesson)).status).toBe(200);

    const timetableId = chosen === "music" ? music.timetable.id : chosen;
    const widget = await published(LENA, "timetable.view", { timetableId });
    expect(widget.renderData!.selectedTimetableId).toBe(timetableId);
    const effective = widget.renderData!.effective as Effective;
    expect([effective.timetable?.id, effective.timetable?.name, effective.active]).toEqual([timetableId, name, active]);
    expect([...new Set(effective.entries.map((entry) => entry.subject))].filter((subject) => ["Geige", "Deutsch", "Mathe", "Pause"].includes(subject)).sort()).toEqual(subjects);
  });
});

describe("the place a weather widget shows", () => {
  interface Located {
    location: { id: string; label: string } | null;
  }
  const found = async (query: string) => (await family.read<Array<{ id: string }>>(`/weather/locations/search?q=${encodeURIComponent(query)}`))[0].id;

  // The family's saved location is Köln ("Zuhause"); Berlin and München are only found by the search.
  it.each<[string, WidgetType, string | null, string]>([
    ["the radar, Berlin chosen in the search", "weather.rain-radar", "Berlin", "Berlin"],
    ["the forecast, München chosen in the search", "weather.multi-day", "München", "München"],
    ["the radar, no place chosen", "weather.rain-radar", null, "Köln"],
  ])("%s", async (_case, widgetType, search, label) => {
    const locationId = search === null ? null : await found(search);
    const widget = await published(BEN, widgetType, { locationId });
    expect((widget.renderData as unknown as Located).location).toMatchObject({ id: locationId ?? expect.any(String), label });
    // The place stays offered beside the saved ones.
    expect((await family.read<Array<{ label: string }>>("/weather/locations")).map((location) => location.label)).toContain(label);
  });

  it("refuses a place nobody can find, and adds no widget", async () => {
    const before = (await family.read<{ widgets: unknown[] }>("/dashboard/users/user-ben")).widgets.length;
    const added = await family.as("anna", "POST", "/dashboard-layouts/widgets", { scope: BEN, widget: { widgetType: "weather.rain-radar", settings: { locationId: "place-atlantis" } } });
    expect(outcome(added)).toBe("400 VALIDATION_ERROR");
    expect((added.body as { error: { details: Array<{ path: string }> } }).error.details).toEqual([expect.objectContaining({ path: "settings.locationId" })]);
    expect((await family.read<{ widgets: unknown[] }>("/dashboard/users/user-ben")).widgets).toHaveLength(before);
  });
});
