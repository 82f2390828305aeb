// School-canteen accounts: future meal reservations and recent bookings with
// their prices, per account.
import type { CanteenAccount } from "../../../contract";
import { cn } from "../../../ui/cn";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { clockText, moneyText, shortDay, stampText } from "../shared/germanFormats";
import { WidgetNote } from "../shared/WidgetNote";

interface AccountProps {
  account: CanteenAccount;
  several: boolean;
  generatedAt: string;
  showReservations: boolean;
  showBookings: boolean;
}

function Reservations({ account }: { account: CanteenAccount }) {
  if (account.reservations.length === 0) {
    return <p data-testid="pca-canteen-reservations-empty" className="text-sm text-slate-500">Keine zukünftigen Reservierungen</p>;
  }
  return (
    <div data-testid="pca-canteen-reservations-list">
      <h5 className="text-sm font-semibold text-slate-600">Reservierungen</h5>
      <ul className="mt-1 flex flex-col gap-1">
        {account.reservations.map((reservation) => {
          const collected = clockText(reservation.retrievedAt);
          return (
            <li key={reservation.id} data-testid={`pca-canteen-reservation-${reservation.id}`} className="flex items-start gap-2 rounded-xl bg-white p-2">
              <div className="min-w-0 flex-1">
                <p className="font-medium">{reservation.title}</p>
                <p className="text-xs text-slate-500">{`${shortDay(reservation.date)}${collected ? ` · abgeholt ${collected}` : ""}`}</p>
              </div>
              <span className="shrink-0 font-semibold">{moneyText(reservation.price, reservation.currency)}</span>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function Bookings({ account, generatedAt }: { account: CanteenAccount; generatedAt: string }) {
  if (account.bookings.length === 0) {
    return (
      <div data-testid="pca-canteen-bookings-empty" className="text-sm text-slate-500">
        <p>Keine Buchungen im Zeitraum</p>
        <p className="text-xs">{`Zuletzt aktualisiert ${stampText(generatedAt)}`}</p>
      </div>
    );
  }
  return (
    <div data-testid="pca-canteen-list">
      <h5 className="text-sm font-semibold text-slate-600">Buchungen</h5>
      <ul className="mt-1 flex flex-col gap-1">
        {account.bookings.map((booking) => {
          const bookedAt = clockText(booking.bookedAt);
          return (
            <li key={booking.id} data-testid={`pca-canteen-booking-${booking.id}`} className="flex items-start gap-2 rounded-xl bg-white p-2">
              <div className="min-w-0 flex-1">
                <p className="font-medium">{booking.title}</p>
                <p className="text-xs text-slate-500">{`${shortDay(booking.date)}${bookedAt ? ` · ${bookedAt}` : ""}`}</p>
              </div>
              <span className="shrink-0 font-semibold">{moneyText(booking.amount, booking.currency)}</span>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

function AccountSection({ account, several, generatedAt, showReservations, showBookings }: AccountProps) {
  return (
    <section
      data-testid={`pca-canteen-account-${account.id}`}
      className={cn("flex flex-col gap-2 rounded-2xl border p-3", account.connectionOk ? "border-slate-200 bg-slate-50" : "border-red-300 bg-red-50")}
    >
      {several && (
        <div className="flex items-center gap-2">
          <h4 className="min-w-0 flex-1 truncate font-semibold">{account.name}</h4>
          <span className="rounded-full bg-white px-2 py-0.5 text-sm font-bold">{account.reservationCount + account.bookingCount}</span>
        </div>
      )}
      {account.connectionOk ? (
        <p className="text-xs text-slate-500">{`Aktualisiert ${stampText(account.lastFetchedAt ?? generatedAt)}`}</p>
      ) : (
        <p className="text-xs font-semibold text-red-600">Abruf fehlgeschlagen</p>
      )}
      {showReservations && <Reservations account={account} />}
      {showBookings && <Bookings account={account} generatedAt={generatedAt} />}
    </section>
  );
}

export function PcaCanteenWidget({ widget }: WidgetBodyProps) {
  if (widget.widgetType !== "canteen.pca") return null;
  const data = widget.renderData;
  if (!data || widget.status === "CONFIG_REQUIRED") {
    return <WidgetNote>Bitte PCA-Kantinenverbindung unter Elternmodus → Externe Verbindungen anlegen und im Widget auswählen.</WidgetNote>;
  }
  const several = data.accounts.length > 1;
  return (
    <div className="flex flex-col gap-3">
      <div data-testid="pca-canteen-account-groups" className={cn("grid gap-3", several && "lg:grid-cols-2")}>
        {data.accounts.map((account) => (
          <AccountSection
            key={account.id}
            account={account}
            several={several}
            generatedAt={data.generatedAt}
            showReservations={widget.settings.showReservations}
            showBookings={widget.settings.showBookings}
          />
        ))}
      </div>
      {data.accounts.some((account) => !account.connectionOk) && (
        <p className="text-sm text-red-600">Mindestens ein Konto konnte zuletzt nicht aktualisiert werden.</p>
      )}
    </div>
  );
}
