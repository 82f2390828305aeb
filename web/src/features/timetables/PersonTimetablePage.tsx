// A person's timetable in force today, outside the parent area.
import { Pencil } from "lucide-react";
import { useState } from "react";
import { Link, useParams } from "react-router";
import type { TimetableEntry } from "../../contract";
import { useSessionStore } from "../../session/sessionStore";
import { highlightedWeekday, useHighlightClock } from "./highlightedWeekday";
import { useMayEditTimetable } from "./personTimetableAccess";
import { TimetableGrid } from "./TimetableGrid";
import { useUserTimetable } from "./timetableQueries";
import { localDateText } from "./timetableRecords";

const NO_ENTRIES: TimetableEntry[] = [];

export function PersonTimetablePage() {
  const { personId = "" } = useParams();
  const token = useSessionStore((state) => state.sessionToken);
  const [now, setNow] = useState(() => new Date());
  const timetable = useUserTimetable(personId, localDateText(now), token);
  const { mayEdit } = useMayEditTimetable(personId);
  const entries = timetable.data?.entries ?? NO_ENTRIES;
  useHighlightClock(entries, now, setNow);
  const person = encodeURIComponent(personId);
  return (
    <main className="mx-auto flex min-h-full max-w-6xl flex-col gap-6 px-6 pt-4 pb-10">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <Link to={`/profile/${person}`} className="font-semibold text-slate-700">
          Zurück
        </Link>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-3xl font-bold">Stundenplan</h1>
        {mayEdit && (
          <Link
            to={`/profile/${person}/timetable/edit`}
            data-testid="person-timetable-edit-link"
            className="inline-flex min-h-12 items-center gap-2 rounded-xl bg-slate-900 px-4 font-semibold text-white"
          >
            <Pencil aria-hidden="true" className="size-4" />
            Bearbeiten
          </Link>
        )}
      </div>
      {timetable.data?.inactiveReason && <p className="font-bold text-amber-700">{timetable.data.inactiveReason}</p>}
      <section className="rounded-3xl border border-slate-200 bg-white p-4 shadow-sm">
        <TimetableGrid
          entries={entries}
          muted={timetable.data ? !timetable.data.active : false}
          highlightedWeekday={highlightedWeekday(entries, now)}
          showSaturday={entries.some((entry) => entry.weekday === "SATURDAY")}
        />
      </section>
    </main>
  );
}
