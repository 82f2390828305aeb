// The services every handler reaches: the store, the event hub, passkey
// ceremonies in flight, the configuration and the clock.
import type { AuditAction, AuditEntityType, Family, VisionStatus } from "./contract.ts";
import type { CoreConfig } from "./config.ts";
import { EventHub } from "./events/hub.ts";
import { ApiError, notFound } from "./http/errors.ts";
import type { Ceremony } from "./auth/passkeys.ts";
import { writeBackup } from "./store/backups.ts";
import { Store } from "./store/store.ts";
import type { State, StoredUser } from "./store/state.ts";
import { newId } from "./time.ts";

export interface AppOptions {
  version: string;
  config: CoreConfig;
  /** The state a fresh data directory starts with. */
  seed: () => State;
  /** Whether every request is written to the log (the process does; tests inside the test runner do not). */
  logRequests?: boolean;
  /** Called after a permitted restart request has been answered. */
  onRestartRequested?: () => void;
  now?: () => Date;
}

export interface RequestLogEntry {
  at: string;
  method: string;
  path: string;
  status: number;
  sessionUserId: string | null;
  body: unknown;
}

/** What the stand-in core reports of the hardware it does not have; tests change it. */
export type HardwareReport = Omit<VisionStatus, "settings" | "camera"> & { camera: { connected: boolean } };

export function quietHardware(): HardwareReport {
  return {
    presence: { state: "IDLE", lastAction: "NONE", motionActive: false, lastMotionAt: null, lastMotionArea: null },
    visionService: { connected: false, status: "UNKNOWN", mode: "OFF", lastSeenAt: null },
    camera: { connected: false },
    display: {
      agentAvailable: false,
      capabilities: { canWake: false, canTurnOff: false, canInhibitSleep: false, canControlBrightness: false },
    },
  };
}

export interface UpdateInstall {
  phase: "idle" | "downloading" | "staged" | "failed";
  phaseText: string | null;
  targetVersion: string | null;
  error: string | null;
  restartRequired: boolean;
}

export const idleInstall = (): UpdateInstall => ({ phase: "idle", phaseText: null, targetVersion: null, error: null, restartRequired: false });

const AUDIT_LIMIT = 5000;
const REQUEST_LOG_LIMIT = 1000;

export class App {
  readonly store: Store;
  readonly hub = new EventHub();
  readonly ceremonies = new Map<string, Ceremony>();
  readonly requestLog: RequestLogEntry[] = [];
  kioskRoute: { route: string; reportedAt: string } | null = null;
  hardware: HardwareReport = quietHardware();
  /** The update on offer: the configured one, or one a test put there. */
  updateOffer: CoreConfig["update"];
  updateInstall: UpdateInstall = idleInstall();
  stagedArchive: string | null = null;
  readonly startedAt: Date;

  constructor(readonly options: AppOptions) {
    this.store = Store.open(options.config.dataDir, options.seed);
    this.startedAt = this.now();
    this.updateOffer = options.config.update;
    // A fresh installation has one backup to show and to go back to.
    if (this.store.seeded && this.state.family) writeBackup(options.config.dataDir, this.state, this.startedAt);
  }

  get config(): CoreConfig {
    return this.options.config;
  }

  get state(): State {
    return this.store.state;
  }

  now(): Date {
    return this.options.now?.() ?? new Date();
  }

  /** The family; before the family set-up there is none, and most requests cannot be answered. */
  family(): Family {
    const family = this.state.family;
    if (!family) throw new ApiError(409, "SETUP_REQUIRED", "The family has not been set up yet");
    return family;
  }

  user(userId: string): StoredUser {
    const user = this.state.users.find((candidate) => candidate.id === userId);
    if (!user) throw notFound("User");
    return user;
  }

  audit(
    actor: StoredUser | null,
    action: AuditAction,
    entityType: AuditEntityType,
    entityId: string | null,
    metadata: Record<string, unknown> = {},
  ): void {
    const familyId = this.state.family?.id;
    if (!familyId) return;
    this.state.auditLogs.unshift({
      id: newId("audit"),
      familyId,
      actorUserId: actor?.id ?? null,
      actorDisplayName: actor?.displayName ?? null,
      action,
      entityType,
      entityId,
      metadata,
      createdAt: this.now().toISOString(),
    });
    this.state.auditLogs.length = Math.min(this.state.auditLogs.length, AUDIT_LIMIT);
  }

  recordRequest(entry: RequestLogEntry): void {
    this.requestLog.push(entry);
    if (this.requestLog.length > REQUEST_LOG_LIMIT) this.requestLog.splice(0, this.requestLog.length - REQUEST_LOG_LIMIT);
  }
}
