import { useEffect, useMemo, useState } from "react";

const CLOCK_TICK_MS = 30_000;

/** An unknown zone or locale is shown as Berlin in German rather than not at all. */
function clockFormat(locale: string, timeZone: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  try {
    return new Intl.DateTimeFormat(locale, { timeZone, ...options });
  } catch {
    return new Intl.DateTimeFormat("de-DE", { timeZone: "Europe/Berlin", ...options });
  }
}

/** The time in large type and the date, in the family's zone and locale. */
export function HomeClock({ timeZone, locale }: { timeZone: string; locale: string }) {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), CLOCK_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  // Made once per zone and locale: a formatter costs far more to make than to use.
  const formats = useMemo(
    () => ({
      time: clockFormat(locale, timeZone, { hour: "2-digit", minute: "2-digit" }),
      date: clockFormat(locale, timeZone, { weekday: "long", day: "2-digit", month: "long", year: "numeric" }),
    }),
    [locale, timeZone],
  );
  return (
    <div>
      <p data-testid="home-clock" className="text-6xl font-bold tracking-tight text-slate-900 tabular-nums">
        {formats.time.format(now)}
      </p>
      <p data-testid="home-date" className="mt-1 text-xl text-slate-600">
        {formats.date.format(now)}
      </p>
    </div>
  );
}
