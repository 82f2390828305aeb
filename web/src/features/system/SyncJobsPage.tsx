// The core's synchronisation jobs with filters, one expanded at a time.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ChevronDown, ChevronRight } from "lucide-react";
import { useState } from "react";
import { queryKeys } from "../../api/queryKeys";
import type { SyncJob } from "../../contract";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";
import { cn } from "../../ui/cn";
import { BackLink } from "./BackLink";
import { useShownError } from "../../ui/useFailure";
import { shortDateTime, shortError } from "./format";
import {
  clampLimit,
  DEFAULT_SYNC_LIMIT,
  entityTypeSuggestions,
  SYNC_OPERATIONS,
  SYNC_STATUSES,
  textFilter,
  type SyncFilter,
} from "./syncFilter";
import { ErrorLine, FIELD_CLASS, SelectField, SmallButton } from "./SystemCard";

const STATUS_BADGES: Record<string, [label: string, className: string]> = {
  PENDING: ["Ausstehend", "bg-amber-100 text-amber-800"],
  RUNNING: ["Läuft", "bg-blue-100 text-blue-800"],
  RETRY_WAIT: ["Wartet", "bg-amber-100 text-amber-800"],
  DONE: ["Fertig", "bg-green-100 text-green-800"],
  FAILED: ["Fehler", "bg-red-100 text-red-800"],
};

function useSyncJobs(filter: SyncFilter, token: string | null) {
  return useQuery({
    queryKey: queryKeys.syncJobs({ ...filter }),
    queryFn: async () => (await currentCoreClient().listSyncJobs(filter, token ?? "")).data,
    enabled: Boolean(token),
  });
}

function useRetryFailed(token: string | null) {
  const queryClient = useQueryClient();
  return useGuardedMutation({
    mutationFn: () => currentCoreClient().retryFailedSync(token ?? ""),
    onSuccess: async () => {
      await queryClient.invalidateQueries({ queryKey: queryKeys.systemDiagnostics() });
      await queryClient.invalidateQueries({ queryKey: queryKeys.syncJobsRoot() });
    },
  });
}

export function SyncJobsPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const [filter, setFilter] = useState<SyncFilter>({ limit: DEFAULT_SYNC_LIMIT });
  const [texts, setTexts] = useState({ provider: "", entityType: "", limit: String(DEFAULT_SYNC_LIMIT) });
  const [expanded, setExpanded] = useState<string | null>(null);
  const jobs = useSyncJobs(filter, token);
  const retry = useRetryFailed(token);
  const loadError = useShownError(jobs.error);
  const retryError = useShownError(retry.error);
  const list = jobs.data ?? [];
  const change = (patch: Partial<SyncFilter>) => setFilter((current) => ({ ...current, ...patch }));
  return (
    <main className="mx-auto flex max-w-6xl flex-col gap-6 px-6 pt-4 pb-6">
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div className="flex flex-col gap-1">
          <BackLink to="/parent/settings/system" testId="parent-back-button" />
          <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">Synchronisierung</p>
          <h1 className="text-3xl font-bold">Sync-Jobs</h1>
        </div>
        <div className="flex gap-3">
          <SmallButton data-testid="sync-refresh-button" disabled={jobs.isFetching} onClick={() => void jobs.refetch()}>
            Aktualisieren
          </SmallButton>
          <SmallButton data-testid="sync-retry-button" disabled={retry.isPending} onClick={() => retry.mutate()}>
            Fehler erneut versuchen
          </SmallButton>
        </div>
      </header>
      <Card className="grid gap-3 md:grid-cols-5">
        <SelectField
          label="Status"
          value={filter.status ?? ""}
          options={[["", "Alle"], ...SYNC_STATUSES.map((value) => [value, value] as const)]}
          onChange={(value) => change({ status: value || undefined })}
        />
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Provider
          <input
            className={FIELD_CLASS}
            placeholder="GOOGLE"
            value={texts.provider}
            onChange={(event) => {
              setTexts((current) => ({ ...current, provider: event.target.value }));
              change({ provider: textFilter(event.target.value) });
            }}
          />
        </label>
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Entity Type
          <input
            className={FIELD_CLASS}
            placeholder="CALENDAR"
            list="sync-entity-type-options"
            data-testid="sync-entity-type-input"
            value={texts.entityType}
            onChange={(event) => {
              setTexts((current) => ({ ...current, entityType: event.target.value }));
              change({ entityType: textFilter(event.target.value) });
            }}
          />
          <datalist id="sync-entity-type-options">
            {entityTypeSuggestions(list).map((type) => (
              <option key={type} value={type} />
            ))}
          </datalist>
        </label>
        <SelectField
          label="Operation"
          value={filter.operation ?? ""}
          options={[["", "Alle"], ...SYNC_OPERATIONS.map((value) => [value, value] as const)]}
          onChange={(value) => change({ operation: value || undefined })}
        />
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Limit
          <input
            type="number"
            min={1}
            max={100}
            className={FIELD_CLASS}
            data-testid="sync-limit-input"
            value={texts.limit}
            onChange={(event) => {
              setTexts((current) => ({ ...current, limit: event.target.value }));
              change({ limit: clampLimit(event.target.value) });
            }}
          />
        </label>
      </Card>
      <ul className="flex flex-col gap-3">
        {list.map((job) => (
          <SyncJobCard
            key={job.id}
            job={job}
            expanded={expanded === job.id}
            onToggle={() => setExpanded((current) => (current === job.id ? null : job.id))}
          />
        ))}
      </ul>
      {!jobs.isFetching && !jobs.isError && list.length === 0 && (
        <p data-testid="sync-jobs-empty" className="text-slate-500">
          Keine Sync-Jobs gefunden.
        </p>
      )}
      {/* Below a list of up to a hundred jobs, far from the buttons above: brought into view when they appear. */}
      {loadError && (
        <ErrorLine testId="sync-jobs-error" reveal>
          {loadError}
        </ErrorLine>
      )}
      {retryError && (
        <ErrorLine testId="sync-retry-error" reveal>
          {retryError}
        </ErrorLine>
      )}
    </main>
  );
}

function SyncJobCard({ job, expanded, onToggle }: { job: SyncJob; expanded: boolean; onToggle(): void }) {
  const [label, badgeClass] = STATUS_BADGES[job.status] ?? [job.status, "bg-slate-100 text-slate-700"];
  const Chevron = expanded ? ChevronDown : ChevronRight;
  const error = job.lastError ? shortError(job.lastError) : null;
  return (
    <li data-testid={`sync-job-row-${job.id}`}>
      <Card className="p-0">
        <button type="button" aria-expanded={expanded} onClick={onToggle} className="flex w-full items-start gap-3 p-4 text-left">
          <Chevron aria-hidden="true" className="mt-1 size-5 shrink-0 text-slate-500" />
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <div className="flex flex-wrap items-center gap-2">
              <span className={cn("rounded-full px-2 py-0.5 text-xs font-semibold", badgeClass)}>{label}</span>
              <strong className="break-all">{job.entityName || job.entityId}</strong>
              <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{job.provider}</span>
              <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs">{job.operation}</span>
            </div>
            <p className="text-sm text-slate-600">
              {job.entityType} · Versuche {job.attempts} · Aktualisiert {shortDateTime(job.updatedAt)}
            </p>
            {error && <p className="text-sm break-words text-red-600">{error}</p>}
          </div>
          <span className="shrink-0 text-sm text-slate-500">{job.nextRetryAt ? shortDateTime(job.nextRetryAt) : ""}</span>
        </button>
        {expanded && (
          <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 border-t border-slate-100 p-4 text-sm">
            {(
              [
                ["Job-ID", job.id],
                ["Entity-ID", job.entityId],
                ["Angelegt", shortDateTime(job.createdAt)],
                ["Gestartet", shortDateTime(job.startedAt)],
                ["Fertig", shortDateTime(job.completedAt)],
                ["Fehlerkategorie", job.errorCategory ?? "-"],
                ["Payload", job.payloadJson ?? "-"],
                ["Fehler", error ?? "-"],
              ] as const
            ).map(([name, value]) => (
              <div key={name} className="contents">
                <dt className="text-slate-500">{name}</dt>
                <dd className="font-mono break-all">{value}</dd>
              </div>
            ))}
          </dl>
        )}
      </Card>
    </li>
  );
}
