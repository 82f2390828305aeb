// @vitest-environment jsdom
import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { createQueryClient } from "../../../app/queryClient";
import { sampleCalendar } from "../../../contract/testing/samples";
import { useSessionStore } from "../../../session/sessionStore";
import { ANNA, installFakeCore, resetShell } from "../../../testing/shell";
import { CalendarEditorPage } from "./CalendarEditorPage";

afterEach(resetShell);

describe("calendar editor", () => {
  it("fills its form once per calendar: a refetch does not wipe typed input", async () => {
    const calendar = { ...sampleCalendar(), name: "Familie" };
    const core = installFakeCore((request) =>
      request.url.endsWith("/calendars/cal-family") ? { body: { data: calendar } } : undefined,
    );
    useSessionStore.getState().setParentSession("token-anna", ANNA.id);
    const queryClient = createQueryClient();
    render(
      <QueryClientProvider client={queryClient}>
        <MemoryRouter initialEntries={["/parent/calendars/cal-family/edit"]}>
          <Routes>
            <Route path="/parent/calendars/:calendarId/edit" element={<CalendarEditorPage />} />
          </Routes>
        </MemoryRouter>
      </QueryClientProvider>,
    );
    const name = await screen.findByTestId<HTMLInputElement>("calendar-name-input");
    await waitFor(() => expect(name.value).toBe("Familie"));
    fireEvent.change(name, { target: { value: "Familie Berger" } });

    const reads = () => core.requests.filter((request) => request.url.endsWith("/calendars/cal-family")).length;
    calendar.name = "Anderswo geändert";
    await act(() => queryClient.invalidateQueries());
    await waitFor(() => expect(reads()).toBe(2));
    expect(name.value).toBe("Familie Berger");

    fireEvent.click(screen.getByTestId("calendar-save-button"));
    await waitFor(() => expect(core.requests.some((request) => request.method === "PATCH")).toBe(true));
    const patch = core.requests.find((request) => request.method === "PATCH");
    expect(patch?.body).toEqual({
      name: "Familie Berger",
      color: calendar.color,
      active: calendar.active,
      isFamilyCalendar: calendar.isFamilyCalendar,
      access: [{ userId: "user-anna", canView: true, canCreate: true, canEdit: true, canDelete: false }],
    });
  });
});
