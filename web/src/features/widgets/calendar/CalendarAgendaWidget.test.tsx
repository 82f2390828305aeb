// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usePermissionStore } from "../../../session/permissionStore";
import { useSessionStore } from "../../../session/sessionStore";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { CalendarAgendaWidget } from "./CalendarAgendaWidget";

beforeEach(() => {
  // The dialog scrolls itself into view on opening; jsdom draws nothing to scroll.
  Element.prototype.scrollIntoView = vi.fn();
  usePermissionStore.setState({
    permissions: { "user-anna": ["calendar.create", "calendar.editAll"], "user-ben": ["task.complete"], "user-lena": ["task.complete"] },
  });
});
afterEach(() => {
  cleanup();
  usePermissionStore.getState().clearPermissions();
  act(() => useSessionStore.getState().setSession(null, null, null));
  vi.unstubAllGlobals();
});

/** The dialog's code loads when it is first opened: let that load land before looking. */
const dialogCodeLoaded = () =>
  act(async () => {
    await import("./WidgetEventDialog");
  });

const heading = () => screen.queryByRole("heading", { level: 2 })?.textContent ?? null;

describe("the agenda's event dialog on a person's dashboard", () => {
  // The dialog is chosen for whoever signed in, not for the person of the page.
  it.each([
    ["\"Termin\", Anna signs in", "calendar-widget-new-event", "user-anna", "Termin erstellen"],
    ["\"Termin\", Ben signs in, who may not create here", "calendar-widget-new-event", "user-ben", null],
    ["\"Termin\", the sign-in declined", "calendar-widget-new-event", null, null],
    ["an event, Anna signs in", "calendar-widget-event-evt-1", "user-anna", "Termin bearbeiten"],
    ["an event, Lena signs in, who may only look", "calendar-widget-event-evt-1", "user-lena", "Termindetails"],
    ["an event, the sign-in declined: shown as everyone sees it", "calendar-widget-event-evt-1", null, "Termindetails"],
  ])("without a session asks for the sign-in first: %s", async (_case, testId, signsIn, shown) => {
    let answer!: (signedIn: boolean) => void;
    const onRequireActionAuth = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    renderWidget(<CalendarAgendaWidget widget={widgetOf("calendar.agenda")} />, fakeActions({ actorUserId: "user-anna", onRequireActionAuth }));

    fireEvent.click(screen.getByTestId(testId));
    expect(onRequireActionAuth).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId("event-dialog")).toBeNull();
    await act(async () => {
      if (signsIn) useSessionStore.getState().setSession(`tok-${signsIn}`, signsIn, signsIn === "user-anna" ? "PARENT" : "SELF");
      answer(signsIn !== null);
    });
    await dialogCodeLoaded();
    expect(heading()).toBe(shown);
    if (shown === "Termin erstellen") expect(screen.getAllByRole("option").length).toBeGreaterThan(0);
  });

  it("opens without asking with a session", async () => {
    const onRequireActionAuth = vi.fn(() => Promise.resolve(true));
    renderWidget(
      <CalendarAgendaWidget widget={widgetOf("calendar.agenda")} />,
      fakeActions({ sessionToken: "tok-anna", sessionUserId: "user-anna", actorUserId: "user-anna", onRequireActionAuth }),
    );
    fireEvent.click(screen.getByTestId("calendar-widget-new-event"));
    expect(onRequireActionAuth).not.toHaveBeenCalled();
    await dialogCodeLoaded();
    expect(heading()).toBe("Termin erstellen");
  });
});
