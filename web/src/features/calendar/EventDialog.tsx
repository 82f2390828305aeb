import { X } from "lucide-react";
import { useEffect, useRef, type Dispatch, type SetStateAction } from "react";
import type { CalendarEvent, RecurrenceEditScope } from "../../contract";
import { Modal } from "../../ui/Modal";
import { EventDetails } from "./EventDetails";
import { EventForm, type EventFormCalendar, type RecurrenceInfo, type UserOption } from "./EventForm";
import type { DialogCalendar, HeldEventDialog } from "./eventDialogChoice";
import type { EventDraft } from "./eventDraft";

export type EventDialogState =
  | { mode: "create"; initialDate?: Date }
  | { mode: "edit"; event: CalendarEvent; recurrenceEditScope: RecurrenceEditScope }
  | { mode: "readonly"; event: CalendarEvent };

export interface EventDialogProps {
  state: EventDialogState | null;
  calendars: readonly EventFormCalendar[];
  userOptions: readonly UserOption[];
  readOnly: boolean;
  canDelete: boolean;
  /** Series information of the edited event; by default the form's own rule. */
  recurrenceInfo?: RecurrenceInfo;
  onRecurrenceEditScopeChange: (scope: RecurrenceEditScope) => void;
  onSave: (event: CalendarEvent, draft: EventDraft, scope: RecurrenceEditScope) => Promise<unknown>;
  onCreate: (draft: EventDraft) => Promise<unknown>;
  onDelete: (event: CalendarEvent, scope: RecurrenceEditScope) => Promise<unknown>;
  onClose: () => void;
}

type EventDialogHandlers = Pick<EventDialogProps, "onRecurrenceEditScopeChange" | "onCreate" | "onSave" | "onDelete" | "onClose">;

/**
 * The dialog's handlers for a screen that keeps the dialog's state in
 * `setDialog` and sends through `requests` (the event mutations).
 */
export function eventDialogHandlers(
  requests: Pick<EventDialogProps, "onCreate" | "onSave" | "onDelete">,
  setDialog: Dispatch<SetStateAction<EventDialogState | null>>,
): EventDialogHandlers {
  return {
    onRecurrenceEditScopeChange: (scope) =>
      setDialog((current) => (current?.mode === "edit" ? { ...current, recurrenceEditScope: scope } : current)),
    onCreate: requests.onCreate,
    onSave: requests.onSave,
    onDelete: requests.onDelete,
    onClose: () => setDialog(null),
  };
}

/**
 * The same handlers for a screen that keeps the dialog together with what it
 * offers (`HeldEventDialog`): the scope changes the state, closing drops both.
 */
export function heldDialogHandlers<C extends DialogCalendar>(
  requests: Pick<EventDialogProps, "onCreate" | "onSave" | "onDelete">,
  setHeld: Dispatch<SetStateAction<HeldEventDialog<C> | null>>,
): EventDialogHandlers {
  return eventDialogHandlers(requests, (action) =>
    setHeld((held) => {
      if (!held) return null;
      const state = typeof action === "function" ? action(held.state) : action;
      return state ? { ...held, state } : null;
    }),
  );
}

/** The dialog's properties of a held dialog, or of none. */
export function heldDialogProps<C extends DialogCalendar>(held: HeldEventDialog<C> | null): Pick<EventDialogProps, "state" | "calendars" | "readOnly" | "canDelete"> {
  return held ?? { state: null, calendars: [], readOnly: true, canDelete: false };
}

const TITLES = { create: "Termin erstellen", edit: "Termin bearbeiten", readonly: "Termindetails" } as const;

/** The event dialog: left only through its own buttons, never by Escape or the backdrop. */
export function EventDialog(props: EventDialogProps) {
  const { state, onClose } = props;
  const panelRef = useRef<HTMLDivElement>(null);
  const open = state !== null;
  useEffect(() => {
    if (open) panelRef.current?.closest("[data-modal-card]")?.scrollIntoView({ block: "center" });
  }, [open]);
  if (!state) return null;
  return (
    <Modal
      dismissible={false}
      initialFocus="card"
      labelledBy="event-dialog-title"
      testId="event-dialog"
      widthClassName="max-w-2xl"
      className="max-h-[90vh] overflow-y-auto"
    >
      <div ref={panelRef} className="mb-4 flex items-start justify-between gap-4">
        <h2 id="event-dialog-title" className="text-xl font-bold">
          {TITLES[state.mode]}
        </h2>
        <button
          type="button"
          aria-label="Schliessen"
          title="Schliessen"
          data-testid="event-dialog-close-button"
          onClick={onClose}
          className="rounded-full p-2 text-slate-500 hover:bg-slate-100"
        >
          <X aria-hidden="true" className="size-5" />
        </button>
      </div>
      <DialogBody {...props} state={state} />
    </Modal>
  );
}

function DialogBody({
  state,
  calendars,
  userOptions,
  readOnly,
  canDelete,
  recurrenceInfo,
  onRecurrenceEditScopeChange,
  onSave,
  onCreate,
  onDelete,
  onClose,
}: EventDialogProps & { state: EventDialogState }) {
  switch (state.mode) {
    case "readonly":
      return <EventDetails event={state.event} onClose={onClose} />;
    case "create":
      return (
        <EventForm
          calendars={calendars}
          initialDate={state.initialDate}
          canCreate={!readOnly && calendars.length > 0}
          canEdit={false}
          canDelete={false}
          readOnly={readOnly}
          userOptions={userOptions}
          onSave={(draft) => onCreate(draft)}
          onCancel={onClose}
        />
      );
    case "edit": {
      const { event, recurrenceEditScope } = state;
      const own = calendars.filter((calendar) => calendar.id === event.calendarId);
      return (
        <EventForm
          calendars={own.length > 0 ? own : [{ id: event.calendarId, name: event.calendar.name }]}
          event={event}
          canCreate={false}
          canEdit={!readOnly}
          canDelete={canDelete}
          readOnly={readOnly}
          userOptions={userOptions}
          recurrenceInfo={recurrenceInfo}
          recurrenceEditScope={recurrenceEditScope}
          onRecurrenceEditScopeChange={onRecurrenceEditScopeChange}
          onSave={(draft) => onSave(event, draft, recurrenceEditScope)}
          onDelete={() => onDelete(event, recurrenceEditScope)}
          onCancel={onClose}
        />
      );
    }
  }
}
