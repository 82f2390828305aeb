// The installation's log records, filtered, page by page, optionally live.
import { useMemo, useState } from "react";
import { queryKeys } from "../../api/queryKeys";
import type { LogComponent, LogSeverity, SystemLogEntry } from "../../contract";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { BackLink } from "./BackLink";
import { usePagedList } from "./pagedList";
import { rangeStart, type LogRange } from "./ranges";
import { FIELD_CLASS, SelectField, SmallButton } from "./SystemCard";
import { useDebouncedValue } from "./useDebouncedValue";

const PAGE_LIMIT = 200;
const LIVE_RELOAD_MS = 5000;
const SEARCH_PAUSE_MS = 300;

const RANGES: Array<[LogRange, string]> = [
  ["1H", "1 Stunde"],
  ["TODAY", "Heute"],
  ["7D", "7 Tage"],
  ["ALL", "Alle"],
];
const COMPONENTS: Array<[LogComponent | "", string]> = [
  ["", "Alle Komponenten"],
  ["supervisor", "Supervisor"],
  ["core", "Core"],
  ["agent", "Agent"],
  ["vision", "Vision"],
  ["ui", "UI"],
];
const SEVERITIES: Array<[LogSeverity | "", string]> = [
  ["", "Info/Warn/Error"],
  ["error", "Error"],
  ["warn", "Warn"],
  ["info", "Info"],
  ["debug", "Debug"],
];

const RECORD_TIME = new Intl.DateTimeFormat("de-DE", {
  day: "2-digit",
  month: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
});

const SEVERITY_BADGE: Record<string, string> = {
  error: "bg-red-100 text-red-800",
  warn: "bg-amber-100 text-amber-800",
  debug: "bg-slate-200 text-slate-700",
};

interface LogParameters {
  from?: string;
  component?: LogComponent;
  severity?: LogSeverity;
  query?: string;
  limit: number;
}

export function LogsPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const [range, setRange] = useState<LogRange>("TODAY");
  const [component, setComponent] = useState<LogComponent | "">("");
  const [severity, setSeverity] = useState<LogSeverity | "">("");
  const [searchText, setSearchText] = useState("");
  const [live, setLive] = useState(false);
  const term = useDebouncedValue(searchText.trim(), SEARCH_PAUSE_MS);
  // The start instant is taken when a filter changes, never on a reload, so "Live" keeps one window.
  const parameters = useMemo<LogParameters>(
    () => ({
      from: rangeStart(range, new Date()),
      component: component || undefined,
      severity: severity || undefined,
      query: term || undefined,
      limit: PAGE_LIMIT,
    }),
    [range, component, severity, term],
  );
  const logs = usePagedList<SystemLogEntry>({
    queryKey: queryKeys.systemLogs({ ...parameters }),
    fetchPage: (cursor) => currentCoreClient().listSystemLogs({ ...parameters, cursor }, token ?? ""),
    enabled: Boolean(token),
    refetchInterval: live ? LIVE_RELOAD_MS : false,
  });
  const loading = logs.isFetching;
  return (
    <main className="mx-auto flex max-w-6xl flex-col gap-6 px-6 pt-4 pb-6">
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div className="flex flex-col gap-1">
          <BackLink to="/parents" />
          <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">System Logs</p>
          <h1 className="text-3xl font-bold">Logs</h1>
        </div>
        <div className="flex items-center gap-4">
          <SmallButton onClick={() => void logs.refetch()}>Aktualisieren</SmallButton>
          <label className="flex items-center gap-2 font-semibold">
            <input type="checkbox" className="size-5" checked={live} onChange={(event) => setLive(event.target.checked)} />
            Live
          </label>
        </div>
      </header>
      <Card className="grid gap-3 md:grid-cols-4">
        <SelectField label="Zeitraum" value={range} options={RANGES} onChange={setRange} />
        <SelectField label="Komponente" value={component} options={COMPONENTS} onChange={setComponent} />
        <SelectField label="Severity" value={severity} options={SEVERITIES} onChange={setSeverity} />
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Suche
          <input
            className={FIELD_CLASS}
            placeholder="Meldung oder Feld"
            value={searchText}
            onChange={(event) => setSearchText(event.target.value)}
          />
        </label>
      </Card>
      <ul className="flex flex-col gap-3">
        {logs.records.map((record) => (
          <LogRecordCard key={record.id} record={record} />
        ))}
      </ul>
      {!loading && logs.records.length === 0 && <p className="text-slate-500">Keine Logs gefunden.</p>}
      {loading && <p className="text-slate-500">Logs werden geladen.</p>}
      {logs.hasNextPage && (
        <SmallButton disabled={logs.isFetchingNextPage} onClick={() => void logs.fetchNextPage()}>
          Mehr laden
        </SmallButton>
      )}
    </main>
  );
}

function LogRecordCard({ record }: { record: SystemLogEntry }) {
  const hasFields = Object.keys(record.fields).length > 0;
  return (
    <li>
      <Card className="flex flex-col gap-2 p-4" data-testid={`log-record-${record.id}`}>
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <span className="font-mono text-slate-600">{RECORD_TIME.format(new Date(record.timestamp))}</span>
          <span className={cn("rounded-full px-2 py-0.5 text-xs font-semibold", SEVERITY_BADGE[record.severity] ?? "bg-green-100 text-green-800")}>
            {record.severity}
          </span>
          <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{record.component}</span>
          <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{record.stream}</span>
          {record.pid !== null && <span className="ml-auto text-xs text-slate-500">PID {record.pid}</span>}
        </div>
        <p className="break-all">{record.message}</p>
        {hasFields && (
          <pre className="max-h-72 overflow-auto rounded-xl bg-slate-900 p-3 text-xs text-slate-100">
            {JSON.stringify(record.fields, null, 2)}
          </pre>
        )}
      </Card>
    </li>
  );
}
