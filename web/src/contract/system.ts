// Health, sync jobs, system logs and the audit log.
import * as z from "zod";
import {
  AuditAction,
  AuditActionGroup,
  AuditEntityType,
  Connectivity,
  DatabaseStatus,
  HealthStatus,
  LogComponent,
  LogSeverity,
  LogStream,
  SyncErrorCategory,
  SyncHealth,
  SyncJobStatus,
  SyncOperation,
  VisionMode,
  VisionServiceStatus,
} from "./enums.js";
import { Id, integer, integerOrText, JsonMap, text, Timestamp, trimmedText } from "./primitives.js";

// The data member of the /health reply.
export const HealthReport = z.object({
  status: HealthStatus,
  service: z.literal("tovena-server"),
  database: z.object({
    status: DatabaseStatus,
    journalMode: z.string(),
    foreignKeys: z.boolean(),
    busyTimeout: z.number(),
    migrationsOk: z.boolean(),
  }),
  sync: z.object({
    status: SyncHealth,
    pendingSyncCount: z.number(),
    failedSyncCount: z.number(),
    connectivity: Connectivity,
  }),
  vision: z
    .object({
      serviceConnected: z.boolean(),
      status: VisionServiceStatus,
      mode: VisionMode,
      cameraConnected: z.boolean(),
      lastSeenAt: z.string().nullable(),
    })
    .optional(),
  timestamp: z.string(),
});
export type HealthReport = z.infer<typeof HealthReport>;

export const SyncJob = z.object({
  id: Id,
  familyId: Id,
  provider: text({ min: 1 }),
  entityType: text({ min: 1 }),
  entityId: Id,
  entityName: z.string().nullable(),
  operation: SyncOperation,
  payloadJson: z.string().nullable(),
  status: SyncJobStatus,
  attempts: integer(0),
  startedAt: Timestamp.nullable(),
  completedAt: Timestamp.nullable(),
  nextRetryAt: Timestamp.nullable(),
  errorCategory: SyncErrorCategory.nullable(),
  lastError: z.string().nullable(),
  createdAt: Timestamp,
  updatedAt: Timestamp,
});
export type SyncJob = z.infer<typeof SyncJob>;

export const SyncJobQuery = z.object({
  status: SyncJobStatus.optional(),
  provider: trimmedText({ min: 1 }).optional(),
  entityType: trimmedText({ min: 1 }).optional(),
  operation: SyncOperation.optional(),
  limit: integer(1, 100).optional(),
});
export type SyncJobQuery = z.input<typeof SyncJobQuery>;

// Part of the contract, though the client has no endpoint for it.
export const SyncSummary = z.object({
  statusCounts: z.object({
    PENDING: integer(0),
    RUNNING: integer(0),
    RETRY_WAIT: integer(0),
    DONE: integer(0),
    FAILED: integer(0),
  }),
  providerCounts: z.record(z.string(), integer(0)),
  oldestOpenJob: SyncJob.nullable(),
  nextRetryAt: Timestamp.nullable(),
  latestFailedJob: SyncJob.nullable(),
});
export type SyncSummary = z.infer<typeof SyncSummary>;

// One line of a component's JSON Lines log as the core serves it.
export const SystemLogEntry = z.object({
  id: text({ min: 1 }),
  timestamp: Timestamp,
  component: LogComponent,
  stream: LogStream,
  severity: LogSeverity,
  message: z.string(),
  fields: JsonMap.default({}),
  runtimeInstanceId: z.string().nullable().default(null),
  pid: integer(1).nullable().default(null),
});
export type SystemLogEntry = z.infer<typeof SystemLogEntry>;

const Cursor = text({ min: 1 });

export const SystemLogQuery = z.object({
  component: z.union([LogComponent, z.array(LogComponent)]).optional(),
  severity: z.union([LogSeverity, z.array(LogSeverity)]).optional(),
  query: trimmedText({ min: 1 }).optional(),
  from: Timestamp.optional(),
  to: Timestamp.optional(),
  limit: integerOrText(1, 1000).optional(),
  cursor: Cursor.optional(),
});
export type SystemLogQuery = z.input<typeof SystemLogQuery>;

export const AuditLogEntry = z.object({
  id: text({ min: 1 }),
  familyId: text({ min: 1 }),
  actorUserId: text({ min: 1 }).nullable(),
  actorDisplayName: z.string().nullable(),
  action: AuditAction,
  entityType: AuditEntityType,
  entityId: z.string().nullable(),
  metadata: JsonMap,
  createdAt: Timestamp,
});
export type AuditLogEntry = z.infer<typeof AuditLogEntry>;

export const AuditLogQuery = z.object({
  actorUserId: text({ min: 1 }).optional(),
  entityType: AuditEntityType.optional(),
  actionGroup: AuditActionGroup.optional(),
  action: AuditAction.optional(),
  from: Timestamp.optional(),
  to: Timestamp.optional(),
  limit: integerOrText(1, 200).optional(),
  cursor: Cursor.optional(),
});
export type AuditLogQuery = z.input<typeof AuditLogQuery>;
