// What a handler sees of one request: its parameters, its checked body, the
// session behind its token, and the events it raises (sent once the change
// is saved).
import type { IncomingMessage } from "node:http";

import type * as z from "zod";

import type { App } from "../app.ts";
import { requireAnyPermission } from "../auth/permissions.ts";
import { findSession, type Session } from "../auth/sessions.ts";
import type { EventEnvelope, PermissionKey } from "../contract.ts";
import { envelope } from "../events/hub.ts";
import type { State, StoredUser } from "../store/state.ts";
import { unauthorized, validationFailed } from "./errors.ts";

export class RequestContext {
  readonly events: EventEnvelope[] = [];
  private resolved: Session | undefined | null = null;

  constructor(
    readonly app: App,
    readonly request: IncomingMessage,
    readonly url: URL,
    readonly params: Record<string, string>,
    readonly body: unknown,
  ) {}

  get state(): State {
    return this.app.store.state;
  }

  get origin(): string | undefined {
    return this.request.headers.origin;
  }

  param(name: string): string {
    const value = this.params[name];
    if (value === undefined) throw new Error(`route has no parameter ${name}`);
    return value;
  }

  /** The body checked against a contract schema; a mismatch is a 400 naming every issue. */
  input<T extends z.ZodType>(schema: T): z.output<T> {
    const result = schema.safeParse(this.body ?? {});
    if (!result.success) throw validationFailed(result.error);
    return result.data;
  }

  /**
   * The query string checked against a schema; a mismatch is a 400 naming
   * every issue, as for a body. A name given once arrives as its text, a
   * name given more than once as the list of its texts.
   */
  queryInput<T extends z.ZodType>(schema: T): z.output<T> {
    const values: Record<string, string | string[]> = {};
    const query = this.url.searchParams;
    for (const key of new Set(query.keys())) {
      const all = query.getAll(key);
      values[key] = all.length === 1 ? all[0] : all;
    }
    const result = schema.safeParse(values);
    if (!result.success) throw validationFailed(result.error);
    return result.data;
  }

  /** The token header's value; an empty header counts as none. */
  token(): string | undefined {
    const header = this.request.headers["x-session-token"];
    const value = Array.isArray(header) ? header[0] : header;
    return value ? value : undefined;
  }

  /** The session of a row that takes a token "if any": none for a guest, 401 for a dead token. */
  optionalSession(): Session | undefined {
    if (this.resolved !== null) return this.resolved;
    const token = this.token();
    if (token === undefined) return (this.resolved = undefined);
    const session = findSession(this.state, token);
    if (!session) throw unauthorized("The session has ended");
    return (this.resolved = session);
  }

  /** The session of a row that needs one. */
  session(): Session {
    const session = this.optionalSession();
    if (!session) throw unauthorized();
    return session;
  }

  /** The signed-in person, who must hold one of the keys. */
  userWith(...keys: PermissionKey[]): StoredUser {
    const { user } = this.session();
    requireAnyPermission(user, ...keys);
    return user;
  }

  emit(name: string, payload: unknown): void {
    const actor = this.resolved?.user.id ?? null;
    this.events.push(envelope(name, payload, this.state.family?.id ?? null, actor, this.app.now()));
  }
}
