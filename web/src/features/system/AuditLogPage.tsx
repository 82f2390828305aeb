// What happened in the family system, filtered on the core and searched locally.
import { Activity } from "lucide-react";
import { useMemo, useState } from "react";
import { queryKeys } from "../../api/queryKeys";
import { useUsers } from "../../auth/authQueries";
import type { AuditActionGroup, AuditLogEntry } from "../../contract";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { AUDIT_ACTION_LABELS, AUDIT_AREAS, AUDIT_ENTITY_LABELS } from "./auditLabels";
import { actorName, auditSummary, searchAudit } from "./auditView";
import { BackLink } from "./BackLink";
import { PagedListEnd } from "./PagedListEnd";
import { usePagedList } from "./pagedList";
import { rangeStart, type AuditRange } from "./ranges";
import { FIELD_CLASS, SelectField } from "./SystemCard";

const PAGE_LIMIT = 50;
const RANGES: Array<[AuditRange, string]> = [
  ["TODAY", "Heute"],
  ["7D", "7 Tage"],
  ["30D", "30 Tage"],
  ["ALL", "Alle"],
];
const ENTRY_TIME = new Intl.DateTimeFormat("de-DE", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });

interface AuditParameters {
  from?: string;
  actionGroup?: AuditActionGroup;
  actorUserId?: string;
  limit: number;
}

export function AuditLogPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const users = useUsers(token);
  const [range, setRange] = useState<AuditRange>("7D");
  const [area, setArea] = useState<AuditActionGroup | "">("");
  const [person, setPerson] = useState("");
  const [search, setSearch] = useState("");
  const parameters = useMemo<AuditParameters>(
    () => ({ from: rangeStart(range, new Date()), actionGroup: area || undefined, actorUserId: person || undefined, limit: PAGE_LIMIT }),
    [range, area, person],
  );
  const audit = usePagedList<AuditLogEntry>({
    queryKey: queryKeys.auditLogs({ ...parameters }),
    fetchPage: (cursor) => currentCoreClient().listAuditLogs({ ...parameters, cursor }, token ?? ""),
    enabled: Boolean(token),
  });
  const shown = searchAudit(audit.records, search);
  return (
    <main className="mx-auto flex max-w-6xl flex-col gap-6 px-6 pt-4 pb-6">
      <header className="flex flex-col gap-1">
        <BackLink to="/parents" />
        <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">Audit Log</p>
        <h1 className="flex items-center gap-3 text-3xl font-bold">
          <Activity aria-hidden="true" className="size-7 text-slate-500" />
          Aktivitäten
        </h1>
      </header>
      <Card className="grid gap-3 md:grid-cols-4">
        <SelectField label="Zeitraum" value={range} options={RANGES} onChange={setRange} />
        <SelectField label="Bereich" value={area} options={AUDIT_AREAS} onChange={setArea} />
        <SelectField
          label="Person"
          testId="audit-person-filter"
          value={person}
          options={[["", "Alle Personen"], ["SYSTEM", "System"], ...(users.data ?? []).map((user) => [user.id, user.displayName] as const)]}
          onChange={setPerson}
        />
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Suche
          <input className={FIELD_CLASS} placeholder="Aktion oder Person" value={search} onChange={(event) => setSearch(event.target.value)} />
        </label>
      </Card>
      <ul className="flex flex-col gap-3">
        {shown.map((entry) => (
          <li key={entry.id}>
            <Card className="flex items-start gap-4 p-4" data-testid={`audit-entry-${entry.id}`}>
              <span className="shrink-0 font-mono text-sm text-slate-500">{ENTRY_TIME.format(new Date(entry.createdAt))}</span>
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <div className="flex flex-wrap items-center gap-2">
                  <strong className="text-lg">{AUDIT_ACTION_LABELS[entry.action]}</strong>
                  <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{AUDIT_ENTITY_LABELS[entry.entityType]}</span>
                </div>
                <p className="text-sm break-words text-slate-600">{auditSummary(entry)}</p>
              </div>
              <span className="shrink-0 rounded-full bg-blue-50 px-3 py-1 text-sm font-semibold text-blue-800">{actorName(entry)}</span>
            </Card>
          </li>
        ))}
      </ul>
      <PagedListEnd
        list={audit}
        shownCount={shown.length}
        texts={{ empty: "Keine Aktivitäten gefunden.", failed: "Aktivitäten konnten nicht geladen werden.", loading: "Aktivitäten werden geladen." }}
        errorTestId="audit-load-error"
      />
    </main>
  );
}
