// The demo family as a table test meets it: one stand-in core with the test
// controls, started over before every case, and a session for each member
// (plus two parents with narrow rights) signed in on demand.
import { afterAll, beforeAll, beforeEach } from "vitest";

import { call, signIn, startInProcess, type RunningCore } from "./inProcess.ts";

export type Member = "anna" | "jonas" | "ben" | "lena" | "manager" | "pinChanger";

const DEMO: Record<"anna" | "jonas" | "ben" | "lena", [string, string | undefined]> = {
  anna: ["user-anna", "1234"],
  jonas: ["user-jonas", "5678"],
  ben: ["user-ben", undefined],
  lena: ["user-lena", undefined],
};

// Parents made for a case: one who manages people and holds Lena's rights but no more, one who may only change PINs.
const MADE: Record<"manager" | "pinChanger", { displayName: string; pin: string; permissions: string[] }> = {
  manager: { displayName: "Verwalter", pin: "2468", permissions: ["admin.users.manage", "task.complete", "task.claim", "timetable.edit"] },
  pinChanger: { displayName: "Pinner", pin: "1357", permissions: ["profile.pin.change"] },
};

export interface FamilyCore {
  readonly core: RunningCore;
  /** The member's id (made on first use for the two extra parents). */
  id(member: Member): Promise<string>;
  /** A session of the member, signed in on first use after each start-over. */
  token(member: Member): Promise<string>;
  /** A request to the API as the member (or without a session for null). */
  as(member: Member | null, method: string, path: string, body?: unknown): Promise<{ status: number; body: unknown }>;
  /** A read of the API with Anna's session, its data member. */
  read<T>(path: string): Promise<T>;
}

export function useFamilyCore(env: Record<string, string> = {}): FamilyCore {
  let core: RunningCore;
  let tokens = new Map<Member, string>();
  let ids = new Map<Member, string>();

  beforeAll(async () => {
    core = await startInProcess({ DEVCORE_TEST_CONTROLS: "1", ...env });
  });
  afterAll(() => core.close());
  beforeEach(async () => {
    await call(core.base, "POST", "/__devcore/reset", { body: {} });
    tokens = new Map();
    ids = new Map();
  });

  const family: FamilyCore = {
    get core() {
      return core;
    },
    async id(member) {
      if (member in DEMO) return DEMO[member as keyof typeof DEMO][0];
      const known = ids.get(member);
      if (known) return known;
      const made = MADE[member as keyof typeof MADE];
      const reply = await family.as("anna", "POST", "/users", { role: "PARENT", ...made });
      const id = (reply.body as { data: { id: string } }).data.id;
      ids.set(member, id);
      return id;
    },
    async token(member) {
      const known = tokens.get(member);
      if (known) return known;
      const pin = member in DEMO ? DEMO[member as keyof typeof DEMO][1] : MADE[member as keyof typeof MADE].pin;
      const token = await signIn(core.base, await family.id(member), pin);
      tokens.set(member, token);
      return token;
    },
    async as(member, method, path, body) {
      const token = member === null ? undefined : await family.token(member);
      const reply = await call(core.base, method, `/api/v1${path}`, { token, body });
      return { status: reply.status, body: reply.body };
    },
    async read(path) {
      const reply = await family.as("anna", "GET", path);
      if (reply.status !== 200) throw new Error(`GET ${path}: ${reply.status} ${JSON.stringify(reply.body)}`);
      return (reply.body as { data: never }).data;
    },
  };
  return family;
}

/** The error code of a refusal, or the status alone for a success. */
export function outcome(reply: { status: number; body: unknown }): number | string {
  if (reply.status < 400) return reply.status;
  const code = (reply.body as { error?: { code?: string } }).error?.code;
  return `${reply.status} ${code}`;
}
