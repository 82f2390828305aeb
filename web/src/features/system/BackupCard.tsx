import { formatLocalDateTime } from "./format";
import { useBackups, type SystemActions } from "./systemQueries";
import { SmallButton, SystemCard } from "./SystemCard";

export function BackupCard({ token, createBackup, restore }: { token: string | null; createBackup: SystemActions["createBackup"]; restore: SystemActions["restore"] }) {
  const backups = useBackups(token, true);
  const list = backups.data ?? [];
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
      {list.length === 0 ? (
        <p className="text-sm text-slate-500">Keine Backups vorhanden.</p>
      ) : (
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
            </li>
          ))}
        </ul>
      )}
    </SystemCard>
  );
}
