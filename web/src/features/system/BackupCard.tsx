import { LoadError } from "../../ui/LoadError";
import { useShownError } from "../../ui/useFailure";
import { formatLocalDateTime } from "./format";
import { useBackups, type SystemActions } from "./systemQueries";
import { ErrorLine, SmallButton, SystemCard } from "./SystemCard";

export function BackupCard({ token, createBackup, restore }: { token: string | null; createBackup: SystemActions["createBackup"]; restore: SystemActions["restore"] }) {
  const backups = useBackups(token, true);
  const list = backups.data ?? [];
  // A backup that cannot be made or restored must not look as if it worked: the
  // failure is told where the tap was, beside the button or the row, in view.
  const createError = useShownError(createBackup.error);
  const restoreError = useShownError(restore.error);
  // A row gone from the list meanwhile still has its failure told, at the top.
  const restoredRowListed = list.some((backup) => backup.filePath === restore.variables);
  return (
    <SystemCard
      title="Backup"
      testId="system-backup-card"
      action={
        <SmallButton data-testid="system-create-backup-button" disabled={createBackup.isPending} onClick={() => createBackup.mutate()}>
          Backup erstellen
        </SmallButton>
      }
    >
      {createError && (
        <ErrorLine testId="system-backup-create-error" reveal>
          {createError}
        </ErrorLine>
      )}
      {restoreError && !restoredRowListed && (
        <ErrorLine testId="system-backup-restore-error" reveal>
          {restoreError}
        </ErrorLine>
      )}
      {list.length > 0 ? null : backups.isError ? (
        <LoadError lead="Backups konnten nicht geladen werden." error={backups.error} testId="system-backups-error" />
      ) : backups.isSuccess ? (
        <p className="text-sm text-slate-500">Keine Backups vorhanden.</p>
      ) : (
        <p className="text-sm text-slate-500">Backups werden geladen.</p>
      )}
      {list.length > 0 && (
        <ul className="flex flex-col divide-y divide-slate-100">
          {list.map((backup, index) => (
            <li key={backup.filePath ?? index} className="flex flex-wrap items-center justify-between gap-2 py-2 text-sm">
              <div className="min-w-0">
                <p className="font-semibold break-all">{backup.fileName ?? "-"}</p>
                <p className="text-slate-500">{formatLocalDateTime(backup.createdAt)}</p>
              </div>
              <SmallButton
                disabled={restore.isPending || typeof backup.filePath !== "string"}
                onClick={() => typeof backup.filePath === "string" && restore.mutate(backup.filePath)}
              >
                Wiederherstellen
              </SmallButton>
              {restoreError && restore.variables === backup.filePath && (
                <div className="basis-full">
                  <ErrorLine testId="system-backup-restore-error" reveal>
                    {restoreError}
                  </ErrorLine>
                </div>
              )}
            </li>
          ))}
        </ul>
      )}
    </SystemCard>
  );
}
