// The parent home's tiles, in display order. Each tile's rights are the
// rights of the route it leads to, taken from the guard's table.
import { CalendarDays, Camera, ClipboardList, Clock3, FileText, Plug, RotateCcwClock, Settings, Users, type LucideIcon } from "lucide-react";
import type { PermissionKey } from "../../contract";
import { requiredPermissions } from "./routePermissions";

export type TileTone = "emerald" | "sky" | "rose" | "violet" | "amber" | "teal" | "slate" | "cyan" | "zinc" | "indigo";

export interface ParentHomeTile {
  testId: string;
  to: string;
  title: string;
  description: string;
  tone: TileTone;
  icon: LucideIcon;
  permissions: readonly PermissionKey[];
}

const tile = (testId: string, to: string, title: string, description: string, icon: LucideIcon, tone: TileTone): ParentHomeTile => ({
  testId,
  to,
  title,
  description,
  icon,
  tone,
  permissions: requiredPermissions(to),
});

export const PARENT_HOME_TILES: readonly ParentHomeTile[] = [
  tile("admin-tile-tasks", "/parents/tasks", "Aufgabenverwaltung", "Einmalaufgaben planen und bearbeiten", ClipboardList, "emerald"),
  tile("admin-tile-routines", "/parents/routines", "Routinen", "Abläufe und Schritte verwalten", Clock3, "sky"),
  tile("admin-tile-calendars", "/parent/calendars", "Kalender", "Familienkalender und Zugriffe", CalendarDays, "rose"),
  tile("admin-tile-timetables", "/parent/timetables", "Stundenpläne", "Schule, Zeiten und Ausnahmen", ClipboardList, "violet"),
  tile("admin-tile-people", "/parents/people", "Personenverwaltung", "Kinder, Eltern und Rechte", Users, "amber"),
  tile("admin-tile-integrations", "/parents/integrations", "Externe Verbindungen", "WebUntis & externe Dienste", Plug, "teal"),
  tile("admin-tile-system", "/parent/settings/system", "System", "Status, Sync und Backup", Settings, "slate"),
  tile("admin-tile-hardware", "/parent/settings/hardware", "Hardware", "Kamera, Presence und Vision", Camera, "cyan"),
  tile("admin-tile-logs", "/parent/settings/logs", "Logs", "Systemmeldungen und Diagnose", FileText, "zinc"),
  tile("admin-tile-audit", "/parents/audit", "Aktivitäten", "Änderungen und Anmeldungen", RotateCcwClock, "indigo"),
];

/** Tailwind classes of each tone's icon badge, written out so the build keeps them. */
export const TONE_BADGE: Record<TileTone, string> = {
  emerald: "bg-emerald-100 text-emerald-700",
  sky: "bg-sky-100 text-sky-700",
  rose: "bg-rose-100 text-rose-700",
  violet: "bg-violet-100 text-violet-700",
  amber: "bg-amber-100 text-amber-700",
  teal: "bg-teal-100 text-teal-700",
  slate: "bg-slate-200 text-slate-700",
  cyan: "bg-cyan-100 text-cyan-700",
  zinc: "bg-zinc-200 text-zinc-700",
  indigo: "bg-indigo-100 text-indigo-700",
};
