// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usePermissionStore } from "../../../session/permissionStore";
import { fakeActions, renderWidget, widgetOf } from "../testing/widgetHarness";
import { CalendarAgendaWidget } from "./CalendarAgendaWidget";

beforeEach(() => {
  // The dialog scrolls itself into view on opening; jsdom draws nothing to scroll.
  Element.prototype.scrollIntoView = vi.fn();
  usePermissionStore.setState({ permissions: { "user-anna": ["calendar.create", "calendar.editAll"] } });
});
afterEach(() => {
  cleanup();
  usePermissionStore.getState().clearPermissions();
  vi.unstubAllGlobals();
});

/** The dialog's code loads when it is first opened: let that load land before looking. */
const dialogCodeLoaded = () =>
  act(async () => {
    await import("./WidgetEventDialog");
  });

const heading = () => screen.queryByRole("heading", { level: 2 })?.textContent ?? null;

describe("the agenda's event dialog on a person's dashboard", () => {
  it.each([
    ["\"Termin\", signed in", "calendar-widget-new-event", true, "Termin erstellen"],
    ["\"Termin\", the sign-in declined", "calendar-widget-new-event", false, null],
    ["an event, signed in", "calendar-widget-event-evt-1", true, "Termin bearbeiten"],
    ["an event, the sign-in declined: shown as everyone sees it", "calendar-widget-event-evt-1", false, "Termindetails"],
  ])("without a session asks for the sign-in first: %s", async (_case, testId, signsIn, shown) => {
    let answer!: (signedIn: boolean) => void;
    const onRequireActionAuth = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    renderWidget(<CalendarAgendaWidget widget={widgetOf("calendar.agenda")} />, fakeActions({ actorUserId: "user-anna", onRequireActionAuth }));

    fireEvent.click(screen.getByTestId(testId));
    expect(onRequireActionAuth).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId("event-dialog")).toBeNull();
    await act(async () => answer(signsIn));
    await dialogCodeLoaded();
    expect(heading()).toBe(shown);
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
