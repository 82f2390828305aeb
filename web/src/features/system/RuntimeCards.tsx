import { openUrl } from "../../runtime";
import { useShownError } from "../../ui/useFailure";
import { componentText, RUNTIME_COMPONENTS, visualCppText, type RuntimeView } from "./shellReplies";
import { useRuntimeDiagnostics, useWindowsPrerequisites } from "./systemQueries";
import { ErrorLine, InfoRows, SmallButton, SystemCard } from "./SystemCard";

const COMPONENT_LABELS = { core: "Core", agent: "Agent", vision: "Vision", ui: "UI" } as const;

export function RuntimeCard({ token, insideShell }: { token: string | null; insideShell: boolean }) {
  const query = useRuntimeDiagnostics(token);
  const error = useShownError(query.error);
  const view: RuntimeView | undefined = query.data;
  return (
    <SystemCard
      title="Runtime"
      testId="system-runtime-card"
      action={
        <SmallButton disabled={!insideShell || query.isFetching} onClick={() => void query.refetch()}>
          Prüfen
        </SmallButton>
      }
    >
      <InfoRows
        rows={[
          ["Launcher", view?.supervisorPid ?? "-"],
          ...RUNTIME_COMPONENTS.map((name) => [COMPONENT_LABELS[name], componentText(view?.components[name] ?? null)] as const),
        ]}
      />
      {error && <ErrorLine>{error}</ErrorLine>}
    </SystemCard>
  );
}

export function WindowsRuntimeCard({ insideShell }: { insideShell: boolean }) {
  const query = useWindowsPrerequisites();
  const error = useShownError(query.error);
  const view = query.data;
  const missing = view?.required === true && view.installed === false;
  const downloadUrl = view?.downloadUrl && /^https?:\/\//i.test(view.downloadUrl) ? view.downloadUrl : null;
  return (
    <SystemCard
      title="Windows Runtime"
      testId="system-windows-runtime-card"
      action={
        <SmallButton disabled={!insideShell || query.isFetching} onClick={() => void query.refetch()}>
          Prüfen
        </SmallButton>
      }
    >
      <InfoRows
        rows={[
          ["Plattform", view?.platform ?? "-"],
          ["Visual C++", visualCppText(view)],
          ["Version", view?.version ?? "-"],
        ]}
      />
      {missing && downloadUrl && (
        <button
          type="button"
          className="self-start text-sm font-semibold text-blue-700 underline"
          onClick={() => void openUrl(downloadUrl).catch(() => undefined)}
        >
          Microsoft Runtime installieren
        </button>
      )}
      {error && <ErrorLine>{error}</ErrorLine>}
    </SystemCard>
  );
}
