// @vitest-environment jsdom
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { sampleRenderData } from "../../../contract/testing/samples";
import { widgetOf } from "../testing/widgetHarness";
import { PcaCanteenWidget } from "./PcaCanteenWidget";

beforeAll(() => {
  process.env.TZ = "Europe/Berlin";
});
afterEach(cleanup);

const base = sampleRenderData()["canteen.pca"];
const account = (id: string, changes: object = {}) => ({ ...base.accounts[0], id, ...changes });
const booking = base.accounts[0].bookings[0];
const reservation = {
  id: "r-1",
  integrationId: "int-2",
  accountName: "Mensa",
  date: "2024-03-11",
  title: "Pfannkuchen",
  price: 3.5,
  currency: "EUR",
  status: 1,
  retrievedAt: "2024-03-11T11:45:00Z",
};

const canteen = (accounts: object[], settings: object = {}) =>
  widgetOf("canteen.pca", { settings: { integrationIds: ["int-2"], ...settings }, renderData: { ...base, accounts } });

const euro = (text: string | null) => text?.replace(/\u00a0/g, " ");

describe("the canteen widget", () => {
  it("shows bookings and reservations with German amounts, a refund without its sign", () => {
    render(
      <PcaCanteenWidget
        widget={canteen([
          account("int-2", {
            bookings: [booking, { ...booking, id: "b-2", amount: -2.8, title: "Erstattung", bookedAt: "2024-03-04T10:15:00Z" }],
            reservations: [reservation],
            reservationCount: 1,
            bookingCount: 2,
          }),
        ])}
      />,
    );
    expect(euro(within(screen.getByTestId("pca-canteen-booking-b-1")).getByText(/€/).textContent)).toBe("3,50 €");
    const refund = screen.getByTestId("pca-canteen-booking-b-2");
    expect(euro(within(refund).getByText(/€/).textContent)).toBe("2,80 €");
    expect(refund.textContent).toContain("Mo., 04.03. · 11:15");
    expect(screen.getByTestId("pca-canteen-reservation-r-1").textContent).toContain("Mo., 11.03. · abgeholt 12:45");
    expect(screen.queryByText("Mensa")).toBeNull();
  });

  it("names accounts and counts only when there are several", () => {
    render(<PcaCanteenWidget widget={canteen([account("a", { name: "Ben", bookingCount: 1, reservationCount: 2 }), account("b", { name: "Lena" })])} />);
    expect(within(screen.getByTestId("pca-canteen-account-a")).getByText("Ben")).toBeTruthy();
    expect(within(screen.getByTestId("pca-canteen-account-a")).getByText("3")).toBeTruthy();
    expect(screen.getByTestId("pca-canteen-account-groups").className).toContain("lg:grid-cols-2");
  });

  it("shows only the parts chosen, with their empty texts", () => {
    render(<PcaCanteenWidget widget={canteen([account("int-2", { bookings: [], reservations: [] })], { showBookings: false })} />);
    expect(screen.getByTestId("pca-canteen-reservations-empty").textContent).toBe("Keine zukünftigen Reservierungen");
    expect(screen.queryByTestId("pca-canteen-bookings-empty")).toBeNull();
  });

  it("keeps a failed account's data, drawn red", () => {
    render(<PcaCanteenWidget widget={canteen([account("int-2", { connectionOk: false })])} />);
    expect(screen.getByTestId("pca-canteen-account-int-2").className).toContain("bg-red-50");
    expect(screen.getByText("Abruf fehlgeschlagen")).toBeTruthy();
    expect(screen.getByTestId("pca-canteen-booking-b-1")).toBeTruthy();
    expect(screen.getByText("Mindestens ein Konto konnte zuletzt nicht aktualisiert werden.")).toBeTruthy();
  });
});
