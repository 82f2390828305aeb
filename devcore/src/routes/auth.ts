// Sessions, PIN sign-in and passkeys.
import type { App } from "../app.ts";
import {
  beginAuthentication,
  beginRegistration,
  failed,
  finishAuthentication,
  finishRegistration,
  takeCeremony,
} from "../auth/passkeys.ts";
import { verifyPin } from "../auth/secrets.ts";
import { createSession, endSession } from "../auth/sessions.ts";
import {
  PasskeyAuthenticationOptionsInput,
  PasskeyAuthenticationVerifyInput,
  PasskeyRegistrationOptionsInput,
  PasskeyRegistrationVerifyInput,
  PasskeyRenameInput,
  PinLoginInput,
  type Passkey,
  type PinLoginResult,
} from "../contract.ts";
import { requireAccountRight } from "../domain/grants.ts";
import { forbidden, notFound } from "../http/errors.ts";
import { data, list } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { StoredPasskey } from "../store/state.ts";

const REFUSED: PinLoginResult = { authenticated: false, sessionToken: null, scope: null, role: null, userId: null };

function passkeyView(passkey: StoredPasskey): Passkey {
  const { credentialId, publicKey, counter, revokedAt, ...view } = passkey;
  return view;
}

export function registerAuthRoutes(router: Router, app: App): void {
  router.get("/session", (ctx) => {
    const session = ctx.optionalSession();
    const parent = session?.record.scope === "PARENT";
    return data({ parentAuthenticated: parent, parentUserId: parent ? session!.user.id : null });
  });

  // A wrong PIN is a success reply with authenticated false: the sign-in
  // dialog tells it apart from a failure of the core that way.
  router.post("/auth/session/pin", (ctx) => {
    const input = ctx.input(PinLoginInput);
    const user = app.state.users.find((candidate) => candidate.id === input.userId && candidate.active);
    if (!user) return data(REFUSED);
    const isParent = user.role === "PARENT";
    // Whoever has a PIN needs it; a child without one signs in by choosing
    // their tile, and a PIN sent for a person who has none is a wrong one.
    const pinNeeded = isParent || user.pinHash !== null || input.pin !== undefined;
    if (pinNeeded && (input.pin === undefined || !verifyPin(input.pin, user.pinHash))) {
      if (isParent) app.audit(user, "PARENT_LOGIN_FAILED", "USER", user.id);
      return data(REFUSED);
    }
    const scope = isParent ? "PARENT" : "SELF";
    const sessionToken = createSession(app.state, user.id, scope, app.now());
    if (isParent) app.audit(user, "PARENT_LOGIN_SUCCEEDED", "USER", user.id, { method: "PIN" });
    return data({ authenticated: true, sessionToken, scope, role: user.role, userId: user.id } satisfies PinLoginResult);
  });

  router.delete("/auth/session", (ctx) => {
    const { user, record } = ctx.session();
    endSession(app.state, ctx.token()!);
    if (record.scope === "PARENT") app.audit(user, "PARENT_LOGOUT", "USER", user.id);
    return data({ loggedOut: true });
  });

  const findPasskey = (userId: string, passkeyId: string) => {
    const passkey = app.state.passkeys.find((p) => p.id === passkeyId && p.userId === userId && p.revokedAt === null);
    if (!passkey) throw notFound("Passkey");
    return passkey;
  };

  router.get("/users/:userId/passkeys", (ctx) => {
    const { user: actor } = ctx.session();
    const user = app.user(ctx.param("userId"));
    requireAccountRight(actor, user);
    return list(app.state.passkeys.filter((p) => p.userId === user.id && p.revokedAt === null).map(passkeyView));
  });

  router.post("/auth/passkeys/registration/options", async (ctx) => {
    const { user: actor, record } = ctx.session();
    const input = ctx.input(PasskeyRegistrationOptionsInput);
    const user = app.user(input.userId);
    // A passkey signs its owner in as a parent: only that parent, signed in, adds one.
    if (user.id !== actor.id || record.scope !== "PARENT") throw forbidden("Only the signed-in parent registers their own passkeys");
    if (!user.active) throw forbidden("The person is not active");
    const ceremony = await beginRegistration(
      app.ceremonies,
      user,
      app.state.passkeys,
      actor.id,
      ctx.origin,
      input.preferredAuthenticatorType,
      app.now().getTime(),
    );
    return data(ceremony);
  });

  router.post("/auth/passkeys/registration/verify", async (ctx) => {
    const { user: actor } = ctx.session();
    const input = ctx.input(PasskeyRegistrationVerifyInput);
    const ceremony = takeCeremony(app.ceremonies, input.ceremonyId, "registration", app.now().getTime());
    // Only the session that began a registration may finish it.
    if (ceremony.startedBy !== actor.id) throw failed("Passkey ceremony belongs to another session");
    const passkey = await finishRegistration(ceremony, input.response, input.label, app.now());
    if (app.state.passkeys.some((p) => p.credentialId === passkey.credentialId)) throw failed("Passkey already registered");
    app.state.passkeys.push(passkey);
    app.audit(actor, "PASSKEY_REGISTERED", "PASSKEY_CREDENTIAL", passkey.id, { userId: passkey.userId, label: passkey.label });
    return data({ verified: true, credentialId: passkey.credentialId, userId: passkey.userId });
  });

  router.post("/auth/passkeys/authentication/options", async (ctx) => {
    const input = ctx.input(PasskeyAuthenticationOptionsInput);
    const user = input.userId === undefined ? undefined : app.user(input.userId);
    const ceremony = await beginAuthentication(
      app.ceremonies,
      input.kioskSessionId,
      user,
      app.state.passkeys,
      ctx.origin,
      input.preferredAuthenticatorType,
      app.now().getTime(),
    );
    return data(ceremony);
  });

  router.post("/auth/passkeys/authentication/verify", async (ctx) => {
    const input = ctx.input(PasskeyAuthenticationVerifyInput);
    const ceremony = takeCeremony(app.ceremonies, input.ceremonyId, "authentication", app.now().getTime());
    // The ceremony is tied to the kiosk screen that began it.
    if (ceremony.kioskSessionId !== input.kioskSessionId) throw failed("Passkey ceremony belongs to another kiosk");
    const passkey = await finishAuthentication(ceremony, input.response, app.state.passkeys, app.now());
    const user = app.state.users.find((candidate) => candidate.id === passkey.userId);
    if (!user?.active) throw failed();
    const sessionToken = createSession(app.state, user.id, user.role === "PARENT" ? "PARENT" : "SELF", app.now());
    app.audit(user, "PASSKEY_AUTH_SUCCEEDED", "PASSKEY_CREDENTIAL", passkey.id);
    return data({ authenticated: true, sessionToken, userId: user.id });
  });

  router.patch("/users/:userId/passkeys/:passkeyId", (ctx) => {
    const { user: actor } = ctx.session();
    const userId = ctx.param("userId");
    requireAccountRight(actor, app.user(userId));
    const passkey = findPasskey(userId, ctx.param("passkeyId"));
    passkey.label = ctx.input(PasskeyRenameInput).label;
    app.audit(actor, "PASSKEY_RENAMED", "PASSKEY_CREDENTIAL", passkey.id, { label: passkey.label });
    return data(passkeyView(passkey));
  });

  router.post("/users/:userId/passkeys/:passkeyId/revoke", (ctx) => {
    const { user: actor } = ctx.session();
    const userId = ctx.param("userId");
    requireAccountRight(actor, app.user(userId));
    const passkey = findPasskey(userId, ctx.param("passkeyId"));
    passkey.revokedAt = app.now().toISOString();
    app.audit(actor, "PASSKEY_REVOKED", "PASSKEY_CREDENTIAL", passkey.id);
    return data(passkeyView(passkey));
  });
}
