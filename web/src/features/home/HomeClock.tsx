import { useEffect, useState } from "react";

const CLOCK_TICK_MS = 30_000;

/** The time in large type and the date, in the family's zone and locale. */
export function HomeClock({ timeZone, locale }: { timeZone: string; locale: string }) {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), CLOCK_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  const format = (options: Intl.DateTimeFormatOptions) => {
    try {
      return now.toLocaleString(locale, { timeZone, ...options });
    } catch {
      return now.toLocaleString("de-DE", { timeZone: "Europe/Berlin", ...options });
    }
  };
  return (
    <div>
      <p data-testid="home-clock" className="text-6xl font-bold tracking-tight text-slate-900 tabular-nums">
        {format({ hour: "2-digit", minute: "2-digit" })}
      </p>
      <p data-testid="home-date" className="mt-1 text-xl text-slate-600">
        {format({ weekday: "long", day: "2-digit", month: "long", year: "numeric" })}
      </p>
    </div>
  );
}
