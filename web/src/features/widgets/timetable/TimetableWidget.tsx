// A timetable kept in the kiosk, as a grid of weekdays by lessons or as a
// list per weekday, optionally only the current school day.
import { Pencil } from "lucide-react";
import { Link } from "react-router";
import type { TimetableEntry } from "../../../contract";
import { usePermissions } from "../../../session/permissionStore";
import { schoolWeekdayOf } from "../../timetables/currentSchoolDay";
import { TimetableGrid } from "../../timetables/TimetableGrid";
import { timetableStatusLabel, weekdayLabel } from "../../timetables/timetableRows";
import { useWidgetActions, type WidgetBodyProps } from "../../dashboard/widgetFramework";
import { WidgetNote } from "../shared/WidgetNote";
import { keptEntries, weekdayBlocks } from "./timetableView";

function EntryLine({ entry }: { entry: TimetableEntry }) {
  return (
    <li className="flex items-baseline gap-2 rounded-lg bg-white px-3 py-2 ring-1 ring-slate-200">
      <span className="font-semibold">{entry.subject}</span>
      <span className="text-xs tracking-wide text-slate-500 [font-variant-caps:all-small-caps]">{entry.entryType}</span>
      <span className="ml-auto text-sm text-slate-600">{`${entry.startTime ?? ""} - ${entry.endTime ?? ""}`}</span>
    </li>
  );
}

function EditLink({ actorId }: { actorId: string }) {
  return (
    <Link
      to={`/profile/${encodeURIComponent(actorId)}/timetable/edit`}
      title="Stundenplan bearbeiten"
      className="widget-action ml-auto flex min-h-11 items-center gap-1 rounded-xl bg-slate-100 px-3 text-sm font-semibold text-slate-800 hover:bg-slate-200"
    >
      <Pencil aria-hidden="true" className="size-4" />
      Bearbeiten
    </Link>
  );
}

export function TimetableWidget({ widget }: WidgetBodyProps) {
  const actions = useWidgetActions();
  const actorId = actions?.actorUserId ?? null;
  const permissions = usePermissions(actorId);
  if (widget.widgetType !== "timetable.view") return null;
  const data = widget.renderData;
  if (!data) return <WidgetNote>Stundenplan wird geladen.</WidgetNote>;
  const effective = data.effective;
  if (!effective) return <WidgetNote>Kein Stundenplan ausgewählt.</WidgetNote>;
  if (effective.entries.length === 0) return <WidgetNote>Keine Stunden eingetragen.</WidgetNote>;

  const now = new Date();
  const kept = keptEntries(effective.entries, widget.settings.showCurrentDayOnly, now);
  const timetable = effective.timetable;
  const mayEdit = actorId !== null && timetable?.personId === actorId && permissions.hasPermission("timetable.edit");

  return (
    <div className="flex h-full flex-col gap-3 overflow-auto">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-lg font-bold">{timetable?.name}</h3>
        {!effective.active && (
          <span className="rounded-full bg-amber-100 px-2 py-0.5 text-xs font-semibold text-amber-800">
            {timetableStatusLabel(effective.inactiveReason)}
          </span>
        )}
        {mayEdit && <EditLink actorId={actorId} />}
      </div>
      {!kept ? (
        <WidgetNote>Keine Stunden eingetragen.</WidgetNote>
      ) : widget.settings.orientation === "VERTICAL" ? (
        <div className="flex flex-col gap-3">
          {weekdayBlocks(kept.entries, kept.day).map((block) => (
            <section key={block.weekday} data-testid={`timetable-day-${block.weekday}`}>
              <h4 className="mb-1 font-semibold">{weekdayLabel(block.weekday)}</h4>
              {block.entries.length === 0 ? (
                <WidgetNote>Keine Einträge.</WidgetNote>
              ) : (
                <ul className="flex flex-col gap-1">
                  {block.entries.map((entry) => (
                    <EntryLine key={entry.id} entry={entry} />
                  ))}
                </ul>
              )}
            </section>
          ))}
        </div>
      ) : (
        <TimetableGrid
          entries={kept.entries}
          muted={!effective.active}
          showSaturday={kept.entries.some((entry) => entry.weekday === "SATURDAY")}
          highlightedWeekday={kept.day ?? schoolWeekdayOf(now)}
          onlyWeekday={kept.day}
        />
      )}
    </div>
  );
}
