// An audit entry's summary line and the page's local search.
import type { AuditLogEntry } from "../../contract";
import { AUDIT_ACTION_LABELS, AUDIT_ENTITY_LABELS } from "./auditLabels";

const nonEmptyText = (value: unknown): value is string => typeof value === "string" && value !== "";

/** The metadata's parts in their fixed order, joined by " · "; else the entity id, or nothing. */
export function auditSummary(entry: Pick<AuditLogEntry, "metadata" | "entityId">): string {
  const m = entry.metadata;
  const parts: string[] = [];
  for (const key of ["targetDisplayName", "title", "widgetType"] as const) if (nonEmptyText(m[key])) parts.push(m[key]);
  if (typeof m.stars === "number") parts.push(`${m.stars} Sterne`);
  if (nonEmptyText(m.boardId)) parts.push(`Board ${m.boardId}`);
  if (typeof m.retried === "number") parts.push(`${m.retried} Sync Jobs`);
  if (m.pinChanged === true) parts.push("PIN geändert");
  // Field names only: whatever else a core puts into the list is not printed.
  const fields = Array.isArray(m.changedFields) ? m.changedFields.filter(nonEmptyText) : [];
  if (fields.length > 0) parts.push(`Felder: ${fields.join(", ")}`);
  return parts.length > 0 ? parts.join(" · ") : (entry.entityId ?? "");
}

export const actorName = (entry: Pick<AuditLogEntry, "actorDisplayName">): string => entry.actorDisplayName ?? "System";

/** Entries whose action, actor, entity or summary holds the trimmed search text, compared lower-cased with German rules. */
export function searchAudit<T extends AuditLogEntry>(entries: readonly T[], text: string): T[] {
  const needle = text.trim().toLocaleLowerCase("de");
  if (needle === "") return [...entries];
  return entries.filter((entry) =>
    [AUDIT_ACTION_LABELS[entry.action], actorName(entry), AUDIT_ENTITY_LABELS[entry.entityType], auditSummary(entry)].some((field) =>
      field.toLocaleLowerCase("de").includes(needle),
    ),
  );
}
