import { AlertTriangle, Eye, Pencil, RefreshCw } from "lucide-react";
import { useNavigate } from "react-router";
import type { Calendar, User } from "../../../contract";
import { cardAction } from "../../../ui/cardAction";
import { cn } from "../../../ui/cn";
import { FALLBACK_CALENDAR_COLOR, homeText, localDateTimeText, needsReconnect, syncErrorText, syncText, writabilityText } from "./calendarTexts";
import { GoogleReconnectButton } from "./GoogleReconnectButton";
import type { ReconnectFlows } from "./useReconnectFlows";

interface CalendarCardProps {
  calendar: Calendar;
  users: readonly User[];
  syncing: boolean;
  reconnect: ReconnectFlows;
  onSync: () => void;
  onDelete: () => void;
}

const actionClass = "inline-flex min-h-11 items-center gap-2 rounded-xl bg-slate-100 px-3 text-sm font-semibold text-slate-800 hover:bg-slate-200 disabled:opacity-60";


export function CalendarCard({ calendar, users, syncing, reconnect, onSync, onDelete }: CalendarCardProps) {
  const navigate = useNavigate();
  const open = () => void navigate(`/parent/calendars/${calendar.id}/edit`);
  const names = users.filter((user) => calendar.access.some((entry) => entry.userId === user.id)).map((user) => user.displayName);
  const accountId = calendar.provider === "GOOGLE" ? calendar.calendarAccountId : null;
  return (
    <div
      role="button"
      tabIndex={0}
      data-testid={`calendar-card-${calendar.id}`}
      className="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-white p-4 text-left hover:bg-slate-50"
      onClick={open}
      onKeyDown={(key) => {
        if (key.key === "Enter" || key.key === " ") {
          key.preventDefault();
          open();
        }
      }}
    >
      <div className="flex items-center gap-3">
        <span aria-hidden="true" className="size-4 shrink-0 rounded-full" style={{ backgroundColor: calendar.color ?? FALLBACK_CALENDAR_COLOR }} />
        <h3 className="text-lg font-bold">{calendar.name}</h3>
      </div>
      <p className="text-sm text-slate-600">
        {`${homeText(calendar)} - ${calendar.provider} - ${writabilityText(calendar)} - ${syncText(calendar.syncStatus)}`}
      </p>
      <p className="text-sm text-slate-600">{names.length > 0 ? names.join(", ") : "Keine Benutzer zugewiesen"}</p>
      {calendar.lastSyncAt && <p className="text-sm text-slate-500">{`Letzter Sync: ${localDateTimeText(calendar.lastSyncAt)}`}</p>}
      {calendar.lastSyncError && (
        <p data-testid={`calendar-sync-error-${calendar.id}`} className="flex items-center gap-2 text-sm font-semibold text-red-700">
          <AlertTriangle aria-hidden="true" className="size-4 shrink-0" />
          {syncErrorText(calendar.lastSyncError)}
        </p>
      )}
      <div className="flex flex-wrap items-start gap-2">
        <button type="button" aria-label="Kalender anzeigen" title="Kalender anzeigen" data-testid={`calendar-view-${calendar.id}`} className={actionClass} {...cardAction(() => void navigate(`/parent/calendars/${calendar.id}/view`))}>
          <Eye aria-hidden="true" className="size-4" />
        </button>
        <button type="button" aria-label="Kalender bearbeiten" title="Kalender bearbeiten" className={actionClass} {...cardAction(open)}>
          <Pencil aria-hidden="true" className="size-4" />
        </button>
        <button type="button" data-testid={`calendar-sync-${calendar.id}`} disabled={syncing} className={actionClass} {...cardAction(onSync)}>
          <RefreshCw aria-hidden="true" className={cn("size-4", syncing && "animate-pulse")} />
          {syncing ? "Sync läuft..." : "Sync"}
        </button>
        {accountId && (
          <GoogleReconnectButton
            accountId={accountId}
            flow={reconnect.flowOf(accountId)}
            highlighted={needsReconnect(calendar)}
            onStart={() => reconnect.start(accountId)}
          />
        )}
        <button type="button" data-testid={`calendar-delete-${calendar.id}`} className={cn(actionClass, "text-red-700")} {...cardAction(onDelete)}>
          Entfernen
        </button>
      </div>
    </div>
  );
}
