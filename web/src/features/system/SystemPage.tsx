// The running installation's state and its few operator actions on one page.
import { useUsers } from "../../auth/authQueries";
import { lastAnswer } from "../../lib/lastAnswer";
import { shellBridge } from "../../runtime";
import { useSessionStore } from "../../session/sessionStore";
import { RecordStatus } from "../../ui/LoadedRecord";
import { recordState } from "../../ui/recordState";
import { BackLink } from "./BackLink";
import { BackupCard } from "./BackupCard";
import { DiagnoseCard } from "./DiagnoseCard";
import { readDiagnostics } from "./diagnosticsView";
import { LiveEventsCard } from "./LiveEventsCard";
import { PowerCard } from "./PowerCard";
import { RuntimeCard, WindowsRuntimeCard } from "./RuntimeCards";
import { useHealth, useSystemActions, useSystemDiagnostics } from "./systemQueries";
import { systemRights } from "./systemRights";
import { UpdateCard } from "./UpdateCard";

export function SystemPage() {
  const token = useSessionStore((state) => state.sessionToken);
  const sessionUserId = useSessionStore((state) => state.sessionUserId);
  const users = useUsers(token);
  const rights = systemRights(users.data, sessionUserId);
  const health = useHealth(token);
  const diagnostics = useSystemDiagnostics(token, rights.sync);
  const actions = useSystemActions(token);
  const view = readDiagnostics(diagnostics.data);
  const insideShell = shellBridge() !== null;
  const reloadDiagnostics = () => void diagnostics.refetch();
  return (
    <main className="mx-auto flex max-w-6xl flex-col gap-6 px-6 pt-4 pb-6">
      <header className="flex flex-col gap-2">
        <BackLink to="/parents" />
        <h1 className="text-3xl font-bold">System</h1>
        {/* The cards' actions follow the session user's rights: a list that could not be read must not look like no rights. */}
        <RecordStatus
          state={recordState(users)}
          texts={{ loading: "Berechtigungen werden geladen …", failed: "Berechtigungen konnten nicht geladen werden.", testId: "system-rights" }}
        />
      </header>
      <div className="grid gap-6 lg:grid-cols-2">
        <DiagnoseCard
          health={lastAnswer(health)}
          view={view}
          maySync={rights.sync}
          onReload={reloadDiagnostics}
          onRetry={() => actions.retrySync.mutate()}
          retrying={actions.retrySync.isPending}
        />
        <LiveEventsCard view={view} maySync={rights.sync} loading={diagnostics.isFetching} onReload={reloadDiagnostics} />
        {(rights.runtimeRestart || rights.runtimeShutdown) && (
          <PowerCard
            mayRestart={rights.runtimeRestart}
            mayShutdown={rights.runtimeShutdown}
            restart={actions.restart}
            shutdown={actions.shutdown}
          />
        )}
        <RuntimeCard token={token} insideShell={insideShell} />
        <WindowsRuntimeCard insideShell={insideShell} />
        <UpdateCard token={token} mayUpdate={rights.update} startUpdate={actions.startUpdate} restartForUpdate={actions.restartForUpdate} />
        {rights.backup && <BackupCard token={token} createBackup={actions.createBackup} restore={actions.restore} />}
      </div>
    </main>
  );
}
