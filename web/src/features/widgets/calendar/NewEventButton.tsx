import { Plus } from "lucide-react";

/** "Termin": a new event in a calendar the viewer may write to. */
export function NewEventButton({ onClick }: { onClick: () => void }) {
  return (
    <div className="flex justify-end">
      <button
        type="button"
        data-testid="calendar-widget-new-event"
        className="widget-action inline-flex min-h-10 items-center gap-1.5 rounded-xl bg-slate-200 px-3 text-sm font-semibold text-slate-900 hover:bg-slate-300"
        onClick={onClick}
      >
        <Plus aria-hidden="true" className="size-4" />
        Termin
      </button>
    </div>
  );
}
