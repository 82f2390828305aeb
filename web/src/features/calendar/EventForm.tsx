import { Trash2 } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { CalendarEvent, RecurrenceEditScope } from "../../contract";
import { parseDateTimeText } from "../../lib/dateTimeText";
import { useInFlight } from "../../lib/inFlight";
import { Button } from "../../ui/Button";
import { DateTimeField } from "../../ui/DateTimeFields";
import { FormError } from "../../ui/FormError";
import { draftFromEvent, eventTimes, isRecurringEvent, keptTimes, newDraft, type EventDraft } from "./eventDraft";

export interface EventFormCalendar {
  id: string;
  name: string;
}

export interface UserOption {
  id: string;
  displayName: string;
}

export interface RecurrenceInfo {
  isRecurring: boolean;
}

export interface EventFormProps {
  calendars: readonly EventFormCalendar[];
  event?: CalendarEvent;
  initialDate?: Date;
  canCreate: boolean;
  canEdit: boolean;
  canDelete: boolean;
  readOnly: boolean;
  userOptions: readonly UserOption[];
  /** Whether the event counts as part of a series; by default by its series id, rule or instance type. */
  recurrenceInfo?: RecurrenceInfo;
  recurrenceEditScope?: RecurrenceEditScope;
  onRecurrenceEditScopeChange?: (scope: RecurrenceEditScope) => void;
  onSave: (draft: EventDraft) => Promise<unknown> | void;
  onDelete?: () => Promise<unknown> | void;
  onCancel: () => void;
}

/** The time a day typed alone stands at once "Ganztag" is ticked; only the days are sent. */
const ALL_DAY_TIME = "00:00";

const inputClass =
  "w-full rounded-xl border border-slate-300 bg-white px-3 py-2 text-base disabled:bg-slate-100 disabled:text-slate-500";

function Field({ label, htmlFor, children }: { label: string; htmlFor: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={htmlFor} className="text-sm font-semibold text-slate-700">
        {label}
      </label>
      {children}
    </div>
  );
}

/**
 * The one editor of an event. It takes its draft once, when it opens: a
 * refresh of the event underneath never overwrites what the user typed.
 */
export function EventForm({
  calendars,
  event,
  initialDate,
  canCreate,
  canEdit,
  canDelete,
  readOnly,
  userOptions,
  recurrenceInfo,
  recurrenceEditScope,
  onRecurrenceEditScopeChange,
  onSave,
  onDelete,
  onCancel,
}: EventFormProps) {
  const [draft, setDraft] = useState<EventDraft>(() => (event ? draftFromEvent(event) : newDraft(initialDate, calendars[0]?.id)));
  const requests = useInFlight();
  const busy = requests.pending;
  const update = (patch: Partial<EventDraft>) => setDraft((current) => ({ ...current, ...patch }));
  const allowed = event ? canEdit : canCreate;
  const disabled = readOnly || !allowed;
  // Read through the one reader of dates and times: a field that cannot be
  // read blocks the save with its message, a skipped time says where it went.
  const times = eventTimes(draft, keptTimes(event, draft));
  const [saveTried, setSaveTried] = useState(false);
  const timesProblem = saveTried && !times.ok ? times.problem : null;
  const recurring = Boolean(event) && (recurrenceInfo ? recurrenceInfo.isRecurring : event ? isRecurringEvent(event) : false);
  const offersScope = recurring && event?.provider === "GOOGLE" && !readOnly && Boolean(onRecurrenceEditScopeChange);
  const scope = recurrenceEditScope ?? "THIS_INSTANCE";
  const saveEnabled = allowed && !readOnly && draft.title !== "" && draft.calendarId !== "" && !busy;

  // One request at a time: a second tap while one runs is ignored.
  const run = (action: () => Promise<unknown> | void) =>
    requests.run(async () => {
      try {
        await action();
      } catch {
        // The dialog stays open with the draft as it was; the caller decides what to show.
      }
    });

  return (
    <form
      className="flex flex-col gap-4"
      onSubmit={(submit) => {
        submit.preventDefault();
        if (!saveEnabled) return;
        setSaveTried(true);
        if (times.ok) void run(() => onSave(draft));
      }}
    >
      {recurring && (
        <div className="rounded-xl border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">
          <p>Dieser Termin ist Teil einer Terminserie.</p>
          {offersScope && (
            <div className="mt-2 flex flex-wrap gap-4">
              {(
                [
                  ["THIS_INSTANCE", "Nur diesen Termin"],
                  ["SERIES", "Ganze Serie"],
                ] as const
              ).map(([value, label]) => (
                <label key={value} className="flex items-center gap-2 font-semibold">
                  <input
                    type="radio"
                    name="event-recurrence-scope"
                    value={value}
                    checked={scope === value}
                    onChange={() => onRecurrenceEditScopeChange?.(value)}
                  />
                  {label}
                </label>
              ))}
            </div>
          )}
        </div>
      )}
      <Field label="Titel" htmlFor="event-title">
        <input
          id="event-title"
          data-testid="event-title-input"
          className={inputClass}
          value={draft.title}
          disabled={disabled}
          onChange={(change) => update({ title: change.target.value })}
        />
      </Field>
      <Field label="Kalender" htmlFor="event-calendar">
        <select
          id="event-calendar"
          className={inputClass}
          value={draft.calendarId}
          disabled={disabled}
          onChange={(change) => update({ calendarId: change.target.value })}
        >
          {calendars.map((calendar) => (
            <option key={calendar.id} value={calendar.id}>
              {calendar.name}
            </option>
          ))}
        </select>
      </Field>
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label="Start" htmlFor="event-start">
          <DateTimeField
            key={draft.allDay ? "day" : "time"}
            id="event-start"
            data-testid="event-start-input"
            className={inputClass}
            value={draft.startAt}
            dateOnly={draft.allDay}
            note={times.ok ? times.notes.start : null}
            disabled={disabled}
            onChange={(startAt) => update({ startAt })}
          />
        </Field>
        <Field label="Ende" htmlFor="event-end">
          <DateTimeField
            key={draft.allDay ? "day" : "time"}
            id="event-end"
            data-testid="event-end-input"
            className={inputClass}
            value={draft.endAt}
            dateOnly={draft.allDay}
            note={times.ok ? times.notes.end : null}
            disabled={disabled}
            onChange={(endAt) => update({ endAt })}
          />
        </Field>
      </div>
      <label className="flex items-center gap-2 font-semibold">
        <input
          type="checkbox"
          data-testid="event-all-day-input"
          checked={draft.allDay}
          disabled={disabled}
          onChange={(change) => {
            const allDay = change.target.checked;
            // An all-day event needs only the days: dates typed without a time now count.
            update(allDay ? { allDay, startAt: parseDateTimeText(draft.startAt, ALL_DAY_TIME) ?? draft.startAt, endAt: parseDateTimeText(draft.endAt, ALL_DAY_TIME) ?? draft.endAt } : { allDay });
          }}
        />
        Ganztag
      </label>
      <Field label="Ort" htmlFor="event-location">
        <input
          id="event-location"
          placeholder="Ort"
          className={inputClass}
          value={draft.location}
          disabled={disabled}
          onChange={(change) => update({ location: change.target.value })}
        />
      </Field>
      <Field label="Beschreibung" htmlFor="event-description">
        <textarea
          id="event-description"
          placeholder="Beschreibung"
          rows={3}
          className={inputClass}
          value={draft.description}
          disabled={disabled}
          onChange={(change) => update({ description: change.target.value })}
        />
      </Field>
      {userOptions.length > 0 && (
        <fieldset className="flex flex-wrap gap-x-5 gap-y-2">
          <legend className="mb-1 text-sm font-semibold text-slate-700">Teilnehmer</legend>
          {userOptions.map((user) => (
            <label key={user.id} className="flex items-center gap-2">
              <input
                type="checkbox"
                data-testid={`event-participant-${user.id}`}
                checked={draft.participantUserIds.includes(user.id)}
                disabled={disabled}
                onChange={(change) =>
                  update({
                    participantUserIds: change.target.checked
                      ? [...draft.participantUserIds, user.id]
                      : draft.participantUserIds.filter((id) => id !== user.id),
                  })
                }
              />
              {user.displayName}
            </label>
          ))}
        </fieldset>
      )}
      <FormError message={timesProblem} testId="event-time-error" />
      <div className="flex flex-wrap justify-end gap-3">
        {event && canDelete && !readOnly && onDelete && (
          <Button
            variant="ghost"
            className="mr-auto text-red-700 hover:bg-red-50"
            data-testid="event-delete-button"
            disabled={busy}
            onClick={() => void run(onDelete)}
          >
            <Trash2 aria-hidden="true" className="size-5" />
            Löschen
          </Button>
        )}
        <Button variant="secondary" onClick={onCancel}>
          Abbrechen
        </Button>
        <Button type="submit" data-testid="event-save-button" disabled={!saveEnabled}>
          Speichern
        </Button>
      </div>
    </form>
  );
}
