// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleIntegration } from "../../../contract/testing/samples";
import { useSessionStore } from "../../../session/sessionStore";
import { installFakeCore } from "../../../testing/shell";
import { PcaCanteenSettingsForm } from "../canteen/PcaCanteenSettingsForm";
import { widgetOf } from "../testing/widgetHarness";
import { WebuntisWidgetSettingsForm } from "../webuntis/WebuntisWidgetSettingsForm";
import { LibraryLoansSettingsForm } from "./LibraryLoansSettingsForm";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  useSessionStore.getState().setSession(null, null, null);
});

const connections = [
  sampleIntegration(),
  { ...sampleIntegration(), id: "int-mensa", type: "pca_kantine", name: "Mensa", schoolNumber: "4711", portalUrl: null, clientId: 1234, username: "berger" },
];

function draw(form: ReactElement, signedIn: boolean) {
  const core = installFakeCore((request) =>
    request.url.endsWith("/integrations") ? { body: { data: connections, meta: { count: connections.length } } } : undefined,
  );
  if (signedIn) useSessionStore.getState().setSession("token-1", "user-anna", "PARENT");
  render(<QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{form}</QueryClientProvider>);
  return core;
}

describe("settings forms of the outside-data widgets", () => {
  it("lists library cards for a session and unticks the expandable list with the overview", async () => {
    const update = vi.fn();
    const core = draw(<LibraryLoansSettingsForm widget={widgetOf("library.loans")} draft={{ accountIds: [], expandable: true }} update={update} />, true);
    fireEvent.click(await screen.findByTestId("widget-setting-library-account-int-1"));
    expect(update).toHaveBeenLastCalledWith({ accountIds: ["int-1"] });
    expect(screen.getByText("https://bibliothek.example · 12345")).toBeTruthy();
    expect(core.requests[0].headers["x-session-token"]).toBe("token-1");
    fireEvent.click(screen.getByTestId("widget-setting-library-show-overview"));
    expect(update).toHaveBeenLastCalledWith({ showOverview: false, expandable: false });
    expect((screen.getByTestId("widget-setting-library-due-within-days") as HTMLInputElement).value).toBe("30");
  });

  it("points to the connections page without a session, and without a connection of the type", async () => {
    const core = draw(<LibraryLoansSettingsForm widget={widgetOf("library.loans")} draft={{}} update={vi.fn()} />, false);
    expect(screen.getByTestId("widget-setting-library-hint")).toBeTruthy();
    expect(core.requests).toHaveLength(0);
    cleanup();
    draw(<WebuntisWidgetSettingsForm widget={widgetOf("timetable.webuntis")} draft={{}} update={vi.fn()} />, true);
    await act(async () => {});
    expect((await screen.findByTestId("widget-setting-webuntis-connection-hint")).textContent).toBe(
      "Bitte zuerst unter Elternmodus → Externe Verbindungen anlegen.",
    );
  });

  it("shows the canteen's client id and the red line when both parts are hidden", async () => {
    const update = vi.fn();
    draw(
      <PcaCanteenSettingsForm widget={widgetOf("canteen.pca")} draft={{ showReservations: false, showBookings: false }} update={update} />,
      true,
    );
    expect(await screen.findByText("berger · Client-ID 1234")).toBeTruthy();
    expect(screen.getByTestId("widget-setting-pca-canteen-mode-error").textContent).toBe("Bitte Reservierungen oder Buchungen anzeigen.");
    expect(screen.queryByTestId("widget-setting-pca-canteen-booking-days")).toBeNull();
  });
});
