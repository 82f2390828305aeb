// Library loans of one or more cards: an overview per card and the loans due
// within the chosen days, coloured by how soon they are due.
import { ChevronDown } from "lucide-react";
import { useState } from "react";
import type { LibraryAccount, LibraryLoansData } from "../../../contract";
import { cn } from "../../../ui/cn";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { deviceDateKey, shortDay, stampText } from "../shared/germanFormats";
import { WidgetNote } from "../shared/WidgetNote";
import { collapsible, dueTone, updatedAt } from "./libraryLoans";

const TONE_CLASS = { red: "text-red-600", amber: "text-amber-700", grey: "text-slate-500" } as const;

function AccountCard({ account, generatedAt, today }: { account: LibraryAccount; generatedAt: string; today: string }) {
  return (
    <li
      data-testid={`library-loans-overview-${account.id}`}
      className={cn("rounded-2xl border p-3", account.connectionOk ? "border-slate-200 bg-white" : "border-red-300 bg-red-50")}
    >
      <div className="flex items-center gap-2">
        <span className="min-w-0 flex-1 truncate font-semibold">{account.name}</span>
        <span className="rounded-full bg-slate-100 px-2 py-0.5 text-sm font-bold">{account.totalLoans}</span>
      </div>
      {account.nextDueDate ? (
        <p data-testid={`library-loans-next-due-${account.id}`} data-tone={dueTone(account.nextDueDate, today)} className={cn("text-sm font-medium", TONE_CLASS[dueTone(account.nextDueDate, today)])}>
          {`Nächste Rückgabe ${shortDay(account.nextDueDate)}`}
        </p>
      ) : (
        <p className="text-sm text-slate-500">Keine offenen Ausleihen</p>
      )}
      {account.connectionOk ? (
        <p className="text-xs text-slate-500">{`Aktualisiert ${stampText(updatedAt(account.lastFetchedAt, generatedAt))}`}</p>
      ) : (
        <p className="text-xs font-semibold text-red-600">Abruf fehlgeschlagen</p>
      )}
    </li>
  );
}

function LoanList({ data }: { data: LibraryLoansData }) {
  if (data.loans.length === 0) {
    return (
      <div data-testid="library-loans-empty" className="rounded-2xl bg-emerald-50 p-3 text-emerald-800">
        <p className="font-semibold">Keine Rückgaben im Zeitraum</p>
        <p className="text-xs">{`Zuletzt aktualisiert ${stampText(data.generatedAt)}`}</p>
      </div>
    );
  }
  return (
    <ul data-testid="library-loans-list" className="flex flex-col gap-2">
      {data.loans.map((loan) => {
        const account = data.accounts.find((candidate) => candidate.id === loan.accountId);
        return (
          <li
            key={loan.id}
            data-testid={`library-loan-${loan.id}`}
            data-status={loan.status}
            className={cn(
              "flex items-start gap-3 rounded-2xl border p-3",
              loan.status === "OVERDUE" ? "border-red-300 bg-red-50" : loan.status === "DUE_SOON" ? "border-amber-300 bg-amber-50" : "border-slate-200 bg-white",
            )}
          >
            <div className="min-w-0 flex-1">
              <div className="flex flex-wrap gap-1">
                {account && <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs font-semibold text-slate-700">{account.name}</span>}
                {loan.renewable === true && (
                  <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-xs font-semibold text-emerald-800">Verlängerbar</span>
                )}
                {loan.renewable === false && (
                  <span className="rounded-full bg-slate-200 px-2 py-0.5 text-xs font-semibold text-slate-600">Nicht verlängerbar</span>
                )}
              </div>
              <p className="mt-1 font-semibold">{loan.title}</p>
              {loan.mediaType && <p className="text-xs text-slate-600">{loan.mediaType}</p>}
            </div>
            <div className="shrink-0 text-right">
              <p className="text-xs text-slate-600">Rückgabe</p>
              <p className="font-semibold">{shortDay(loan.dueDate)}</p>
            </div>
          </li>
        );
      })}
    </ul>
  );
}

export function LibraryLoansWidget({ widget }: WidgetBodyProps) {
  const [expanded, setExpanded] = useState(false);
  if (widget.widgetType !== "library.loans") return null;
  const data = widget.renderData;
  if (!data || widget.status === "CONFIG_REQUIRED") {
    return <WidgetNote>Bitte LMSCloud-Verbindung unter Elternmodus → Externe Verbindungen anlegen und im Widget auswählen.</WidgetNote>;
  }
  const { showOverview, expandable } = widget.settings;
  const collapses = collapsible(showOverview, expandable);
  const today = deviceDateKey();
  return (
    <div className="flex flex-col gap-3">
      {showOverview && (
        <ul data-testid="library-loans-overview" className="grid gap-2 sm:grid-cols-2">
          {data.accounts.map((account) => (
            <AccountCard key={account.id} account={account} generatedAt={data.generatedAt} today={today} />
          ))}
        </ul>
      )}
      {collapses && (
        <button
          type="button"
          data-testid="library-loans-expand-toggle"
          aria-expanded={expanded}
          onClick={() => setExpanded((value) => !value)}
          className="widget-action flex min-h-11 w-full items-center justify-center gap-2 rounded-xl bg-slate-100 font-semibold text-slate-700"
        >
          {expanded ? "Ausleihen ausblenden" : `Ausleihen anzeigen (${data.loans.length})`}
          <ChevronDown aria-hidden="true" className={cn("size-4 transition-transform", expanded && "rotate-180")} />
        </button>
      )}
      {(!collapses || expanded) && <LoanList data={data} />}
      {data.accounts.some((account) => !account.connectionOk) && (
        <p className="text-sm text-red-600">Mindestens ein Konto konnte zuletzt nicht aktualisiert werden.</p>
      )}
    </div>
  );
}
