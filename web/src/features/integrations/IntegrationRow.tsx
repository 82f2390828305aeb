import { Pencil, Trash2 } from "lucide-react";
import { Link } from "react-router";
import type { Integration } from "../../contract";
import { cn } from "../../ui/cn";
import { editPath, registryEntryOf } from "./integrationRegistry";
import { detailLine, fetchLine, statusLabel } from "./integrationText";

const STATUS_TONES: Record<string, string> = {
  OK: "bg-emerald-100 text-emerald-800",
  ERROR: "bg-red-100 text-red-800",
};

const iconButton = "inline-flex size-12 items-center justify-center rounded-xl text-slate-600 hover:bg-slate-100";

export function IntegrationRow({ integration, onDelete }: { integration: Integration; onDelete(integration: Integration): void }) {
  const entry = registryEntryOf(integration.type);
  const Icon = entry.icon;
  const id = integration.id;
  return (
    <li data-testid={`integration-row-${id}`} className="flex flex-wrap items-start gap-4 rounded-2xl border border-slate-200 bg-white p-4">
      <span className="inline-flex size-12 shrink-0 items-center justify-center rounded-xl bg-teal-100 text-teal-700">
        <Icon aria-hidden="true" className="size-6" />
      </span>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex flex-wrap items-center gap-2">
          <span data-testid={`integration-type-${id}`} className="text-sm font-semibold text-slate-500">
            {entry.label}
          </span>
          <span className="text-lg font-semibold text-slate-900">{integration.name}</span>
          <span
            data-testid={`integration-status-${id}`}
            className={cn("rounded-full px-3 py-0.5 text-sm font-semibold", STATUS_TONES[integration.status] ?? "bg-slate-200 text-slate-700")}
          >
            {statusLabel(integration.status)}
          </span>
        </div>
        <p data-testid={`integration-detail-${id}`} className="break-all text-slate-600">
          {detailLine(integration)}
        </p>
        <p className="text-sm text-slate-500">{fetchLine(integration)}</p>
        {integration.status === "ERROR" && integration.lastError && (
          <p data-testid={`integration-error-${id}`} className="text-sm font-semibold text-red-700">
            {integration.lastError}
          </p>
        )}
      </div>
      <div className="flex items-center gap-1">
        <Link to={editPath(entry, id)} data-testid={`integration-edit-${id}`} aria-label="Verbindung bearbeiten" className={iconButton}>
          <Pencil aria-hidden="true" className="size-5" />
        </Link>
        <button
          type="button"
          data-testid={`integration-delete-${id}`}
          aria-label="Verbindung löschen"
          onClick={() => onDelete(integration)}
          className={cn(iconButton, "hover:text-red-700")}
        >
          <Trash2 aria-hidden="true" className="size-5" />
        </button>
      </div>
    </li>
  );
}
