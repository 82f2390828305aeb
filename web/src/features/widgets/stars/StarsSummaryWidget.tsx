// The stars each person earned this week, with the week's history behind
// one "Details" toggle for all cards.
import { ChevronDown, Crown, Sparkles, Star } from "lucide-react";
import { useState } from "react";
import type { StarsPerson, StarsSummaryData } from "../../../contract";
import { cn } from "../../../ui/cn";
import type { WidgetBodyProps } from "../../dashboard/widgetFramework";
import { shortDay } from "../shared/germanFormats";
import { WidgetNote } from "../shared/WidgetNote";
import { barWidth, cardBackground, initialsOf, topPeople } from "./starsSummary";

function PersonCard({ person, top, open, data }: { person: StarsPerson; top: boolean; open: boolean; data: StarsSummaryData }) {
  return (
    <li
      data-testid={`stars-person-${person.id}`}
      className="rounded-2xl border border-amber-100 p-4 shadow-sm"
      style={{ background: cardBackground(person.color) }}
    >
      <div className="flex items-center gap-3">
        <span className="flex size-11 shrink-0 items-center justify-center rounded-full bg-white font-bold text-slate-800 shadow-sm">
          {initialsOf(person.displayName)}
        </span>
        <span className="min-w-0 flex-1 truncate text-lg font-bold">{person.displayName}</span>
        {top && (
          <span className="flex items-center gap-1 rounded-full bg-amber-400 px-2 py-0.5 text-xs font-bold text-amber-950">
            <Crown aria-hidden="true" className="size-3" />
            Top
          </span>
        )}
      </div>
      <p className="mt-3 flex items-center gap-2 text-sm text-slate-700">
        Diese Woche
        <Star aria-hidden="true" className="size-4 fill-amber-400 text-amber-500" />
        <span className="text-xl font-bold text-slate-900">{person.weekStars}</span>
      </p>
      <div className="mt-2 rounded-xl bg-white/70 p-2">
        <div className="flex justify-between text-sm">
          <span>Gesamt</span>
          <span className="font-bold">{person.totalStars}</span>
        </div>
        <div className="mt-1 h-2 rounded-full bg-amber-100">
          <div className="h-2 rounded-full bg-amber-400" style={{ width: `${barWidth(person.totalStars)}%` }} />
        </div>
      </div>
      {/* Grid rows from 0fr to 1fr let the history slide open and closed. */}
      <div
        className={cn("grid transition-[grid-template-rows] duration-200 ease-out", open ? "grid-rows-[1fr]" : "grid-rows-[0fr]")}
        inert={!open}
      >
        <section data-testid="stars-history" data-state={open ? "open" : "closed"} className="min-h-0 overflow-hidden">
          <div className="mt-3 border-t border-amber-200 pt-2">
          <h4 className="text-sm font-semibold">Sterne der letzten Tage</h4>
          <p className="text-xs text-slate-500">{`${shortDay(data.weekStart)} - ${shortDay(data.weekEnd)}`}</p>
          {person.weekEntries.length === 0 ? (
            <p className="mt-1 text-sm text-slate-500">Noch keine Sterne in dieser Woche.</p>
          ) : (
            <ul className="mt-1 flex flex-col gap-1">
              {person.weekEntries.map((entry) => (
                <li key={entry.id} className="flex items-center gap-2 text-sm">
                  <span className="min-w-0 flex-1 truncate">{entry.sourceTitle}</span>
                  <span className="text-slate-500">{shortDay(entry.occurredAt)}</span>
                  <span className="flex items-center gap-1 rounded-full bg-amber-100 px-2 font-semibold text-amber-800">
                    <Star aria-hidden="true" className="size-3 fill-amber-400 text-amber-500" />
                    {entry.stars}
                  </span>
                </li>
              ))}
            </ul>
          )}
          </div>
        </section>
      </div>
    </li>
  );
}

export function StarsSummaryWidget({ widget }: WidgetBodyProps) {
  const [open, setOpen] = useState(false);
  const data = widget.widgetType === "stars.summary" ? widget.renderData : null;
  if (!data) return <WidgetNote tone="amber">Sterne können gerade nicht geladen werden.</WidgetNote>;
  if (data.people.length === 0) return <WidgetNote>Keine aktiven Personen vorhanden.</WidgetNote>;
  const top = topPeople(data.people);
  return (
    <div>
      <div className="mb-3 flex items-center gap-2">
        <Sparkles aria-hidden="true" className="size-5 text-amber-500" />
        <h3 className="flex-1 text-lg font-bold">Sterne dieser Woche</h3>
        <button
          type="button"
          data-testid="stars-expand-all"
          aria-expanded={open}
          onClick={() => setOpen((value) => !value)}
          className="widget-action flex min-h-11 items-center gap-1 rounded-xl px-3 text-sm font-semibold text-slate-700 hover:bg-slate-100"
        >
          Details
          <ChevronDown aria-hidden="true" className={cn("size-4 transition-transform", open && "rotate-180")} />
        </button>
      </div>
      <ul className="grid gap-3 md:grid-cols-2">
        {data.people.map((person) => (
          <PersonCard key={person.id} person={person} top={top.has(person.id)} open={open} data={data} />
        ))}
      </ul>
    </div>
  );
}
