// The installation's log records, filtered, page by page, optionally live.
import { useMemo, useState } from "react";
import { queryKeys } from "../../api/queryKeys";
import type { LogComponent, LogSeverity, SystemLogEntry } from "../../contract";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { BackLink } from "./BackLink";
import { LogRecordCard } from "./LogRecordCard";
import { PagedListEnd } from "./PagedListEnd";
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
      <PagedListEnd
        list={logs}
        shownCount={logs.records.length}
        texts={{ empty: "Keine Logs gefunden.", failed: "Logs konnten nicht geladen werden.", loading: "Logs werden geladen." }}
        errorTestId="logs-load-error"
      />
    </main>
  );
}
