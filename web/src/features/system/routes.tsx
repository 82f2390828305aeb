import { lazyNamed } from "../../lib/lazyNamed";
import type { AreaRoute } from "../../lib/routeTypes";

const SystemPage = lazyNamed(() => import("./SystemPage"), "SystemPage");
const SyncJobsPage = lazyNamed(() => import("./SyncJobsPage"), "SyncJobsPage");
const LogsPage = lazyNamed(() => import("./LogsPage"), "LogsPage");
const AuditLogPage = lazyNamed(() => import("./AuditLogPage"), "AuditLogPage");
const HardwarePage = lazyNamed(() => import("./HardwarePage"), "HardwarePage");

export const systemRoutes: AreaRoute[] = [
  { path: "/parents/audit", element: <AuditLogPage /> },
  { path: "/parent/settings/system", element: <SystemPage /> },
  { path: "/parent/settings/system/sync", element: <SyncJobsPage /> },
  { path: "/parent/settings/hardware", element: <HardwarePage /> },
  { path: "/parent/settings/logs", element: <LogsPage /> },
  { path: "/parent/settings/backup", element: <SystemPage /> },
];
