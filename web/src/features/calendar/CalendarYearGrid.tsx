import type { CalendarViewMode } from "../../contract";

interface CalendarYearGridProps {
  date: Date;
  onDateChange: (date: Date) => void;
  onModeChange: (mode: CalendarViewMode) => void;
}

export function CalendarYearGrid({ date, onDateChange, onModeChange }: CalendarYearGridProps) {
  const year = date.getFullYear();
  return (
    <div className="grid grid-cols-3 gap-3 md:grid-cols-4">
      {Array.from({ length: 12 }, (_, month) => {
        const first = new Date(year, month, 1);
        return (
          <button
            key={month}
            type="button"
            data-testid={`calendar-year-month-${month}`}
            className="widget-action rounded-2xl border border-slate-200 bg-white p-4 text-left font-semibold hover:bg-slate-50"
            onClick={() => {
              onDateChange(first);
              onModeChange("MONTH");
            }}
          >
            {first.toLocaleDateString("de-DE", { month: "long" })}
          </button>
        );
      })}
    </div>
  );
}
