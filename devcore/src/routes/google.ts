// The Google calendar connection, played through without Google: the
// sign-in address leads straight back to the core's own callback with a
// made-up code, which the core accepts as Google's answer.
import { randomBytes } from "node:crypto";

import * as z from "zod";


import type { App } from "../app.ts";
import { CalendarInput, GoogleImportInput, type Calendar, type GoogleCalendarEntry } from "../contract.ts";
import { newCalendar } from "../domain/calendars.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, notFound } from "../http/errors.ts";
import { data, list, RawReply } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { CalendarAccount } from "../store/state.ts";
import { newId } from "../time.ts";

interface SignIn {
  status: "PENDING" | "COMPLETED" | "FAILED" | "EXPIRED";
  redirectUri: string;
  accountId: string | null;
  reconnectAccountId: string | null;
  actorId: string;
  error: string | null;
  expiresAt: number;
}

const SIGN_IN_LIFETIME_MS = 10 * 60_000;
const AuthUrlQuery = z.object({ redirectUri: z.string().optional(), accountId: z.string().optional() });
const CallbackQuery = z.object({ state: z.string().optional(), code: z.string().optional(), error: z.string().optional() });

function page(title: string, text: string): RawReply {
  const html = `<!doctype html><html lang="de"><meta charset="utf-8"><title>${title}</title><p>${text}</p></html>`;
  return new RawReply(200, "text/html; charset=utf-8", html);
}

export function registerGoogleRoutes(router: Router, app: App): void {
  const signIns = new Map<string, SignIn>();

  const manager = (ctx: RequestContext) => ctx.userWith("calendar.google", "admin.calendar");
  const connectAccount = (reconnectId: string | null, actorId: string | null): CalendarAccount => {
    const existing = app.state.calendarAccounts.find((account) => account.id === reconnectId);
    const actor = app.state.users.find((user) => user.id === actorId);
    if (existing) {
      for (const calendar of app.state.calendars) if (calendar.calendarAccountId === existing.id) calendar.accountStatus = "CONNECTED";
      app.audit(actor ?? null, "CALENDAR_ACCOUNT_RECONNECTED", "CALENDAR_ACCOUNT", existing.id);
      return existing;
    }
    const name = actor?.displayName ?? "Familie";
    const account: CalendarAccount = {
      id: newId("gacc"),
      provider: "GOOGLE",
      externalAccountId: `${name.toLowerCase().replace(/[^a-z0-9]+/g, ".")}@example.org`,
      displayName: name,
      createdAt: app.now().toISOString(),
    };
    app.state.calendarAccounts.push(account);
    app.audit(actor ?? null, "CALENDAR_ACCOUNT_CONNECTED", "CALENDAR_ACCOUNT", account.id);
    return account;
  };
  const connection = (account: CalendarAccount) => ({
    accountId: account.id,
    externalAccountId: account.externalAccountId,
    displayName: account.displayName,
  });
  const signInOf = (state: string | undefined) => {
    const signIn = state === undefined ? undefined : signIns.get(state);
    if (signIn && signIn.status === "PENDING" && signIn.expiresAt < app.now().getTime()) signIn.status = "EXPIRED";
    return signIn;
  };
  router.get("/calendar/google/auth-url", (ctx) => {
    const actor = manager(ctx);
    const { redirectUri = "", accountId } = ctx.queryInput(AuthUrlQuery);
    let target: URL;
    try {
      target = new URL(redirectUri);
    } catch {
      throw new ApiError(400, "VALIDATION_ERROR", "redirectUri is not an absolute address");
    }
    if (target.protocol !== "http:" && target.protocol !== "https:") {
      throw new ApiError(400, "VALIDATION_ERROR", "redirectUri must use HTTP or HTTPS");
    }
    if (accountId !== undefined && !app.state.calendarAccounts.some((account) => account.id === accountId)) throw notFound("Calendar account");
    const state = randomBytes(16).toString("base64url");
    signIns.set(state, {
      status: "PENDING",
      redirectUri,
      accountId: null,
      reconnectAccountId: accountId ?? null,
      actorId: actor.id,
      error: null,
      expiresAt: app.now().getTime() + SIGN_IN_LIFETIME_MS,
    });
    target.searchParams.set("code", `devcore-${randomBytes(8).toString("hex")}`);
    target.searchParams.set("state", state);
    return data({ authUrl: target.toString(), state, redirectUri });
  });

  // Google's redirect lands here in the person's browser, without a session.
  router.get("/calendar/google/callback", (ctx) => {
    const reply = ctx.queryInput(CallbackQuery);
    const signIn = signInOf(reply.state);
    if (!signIn || signIn.status !== "PENDING") {
      return page("Tovena", "Diese Anmeldung ist unbekannt oder abgelaufen.");
    }
    if (reply.error !== undefined || reply.code === undefined) {
      signIn.status = "FAILED";
      signIn.error = reply.error ?? "No code";
      return page("Tovena", "Die Google-Anmeldung ist fehlgeschlagen.");
    }
    const account = connectAccount(signIn.reconnectAccountId, signIn.actorId);
    signIn.status = "COMPLETED";
    signIn.accountId = account.id;
    app.store.touch();
    return page("Tovena", "Google-Konto verbunden. Du kannst dieses Fenster schließen.");
  });

  router.get("/calendar/google/callback-status", (ctx) => {
    manager(ctx);
    const signIn = signInOf(ctx.queryInput(CallbackQuery).state);
    if (!signIn) return data({ status: "EXPIRED", account: null, error: "Unknown sign-in" });
    const account = app.state.calendarAccounts.find((candidate) => candidate.id === signIn.accountId);
    return data({ status: signIn.status, account: account ? connection(account) : null, error: signIn.error });
  });

  router.post("/calendar/google/connect", (ctx) => {
    const actor = manager(ctx);
    const body = (ctx.body ?? {}) as { code?: unknown; redirectUri?: unknown; state?: unknown };
    if (typeof body.code !== "string" || body.code.trim() === "" || typeof body.redirectUri !== "string") {
      throw new ApiError(400, "VALIDATION_ERROR", "code and redirectUri are required");
    }
    const signIn = typeof body.state === "string" ? signInOf(body.state) : undefined;
    const done = app.state.calendarAccounts.find((account) => account.id === signIn?.accountId);
    return data(connection(done ?? connectAccount(signIn?.reconnectAccountId ?? null, actor.id)));
  });

  const findAccount = (ctx: RequestContext) => {
    const account = app.state.calendarAccounts.find((candidate) => candidate.id === ctx.param("accountId"));
    if (!account) throw notFound("Calendar account");
    return account;
  };

  router.get("/calendar/google/accounts/:accountId/calendars", (ctx) => {
    manager(ctx);
    const account = findAccount(ctx);
    const entries: GoogleCalendarEntry[] = [
      { id: account.externalAccountId, name: account.displayName, color: "#039be5", readOnly: false, provider: "GOOGLE" },
      { id: "de.german#holiday@group.v.calendar.google.com", name: "Feiertage in Deutschland", color: "#0b8043", readOnly: true, provider: "GOOGLE" },
      { id: `birthdays-${account.id}`, name: "Geburtstage", color: "#8e24aa", readOnly: true, provider: "GOOGLE" },
    ];
    return data(entries);
  });

  router.post("/calendar/google/import", (ctx) => {
    const actor = manager(ctx);
    const input = ctx.input(GoogleImportInput);
    const now = app.now().toISOString();
    const created: Calendar[] = [];
    for (const entry of input.calendars) {
      if (!app.state.calendarAccounts.some((account) => account.id === entry.calendarAccountId)) throw notFound("Calendar account");
      for (const access of entry.access) app.user(access.userId);
    }
    for (const entry of input.calendars) {
      const calendar = newCalendar(app.family().id, CalendarInput.parse(entry), now);
      calendar.lastSyncAt = now;
      app.state.calendars.push(calendar);
      created.push(calendar);
      app.audit(actor, "CALENDAR_CREATED", "CALENDAR", calendar.id, { name: calendar.name, provider: "GOOGLE" });
      ctx.emit("calendar.created", { calendarId: calendar.id });
    }
    return list(created);
  });
}
