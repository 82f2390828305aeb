// Family set-up, profiles and people.
import type { App } from "../app.ts";
import { requireAnyPermission, requireSelfOr } from "../auth/permissions.ts";
import { hashPin } from "../auth/secrets.ts";
import { endSessionsOf } from "../auth/sessions.ts";
import {
  CreateUserInput,
  FamilySetupInput,
  UpdateUserInput,
  UserPinInput,
  UserPresentationInput,
  type PermissionKey,
} from "../contract.ts";
import { changedKeys, requireAccountRight, requireAdminRemains, requireAppearanceRight, requireGrantable } from "../domain/grants.ts";
import { PersonName } from "../domain/names.ts";
import { activeUsers, profileView, requireFreeName, requireParentPin, userView } from "../domain/people.ts";
import { TimeZoneName } from "../http/checks.ts";
import { conflict, notFound } from "../http/errors.ts";
import { data, list } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { StoredUser } from "../store/state.ts";
import { newId } from "../time.ts";

// Every date the family sees is computed in this zone: a name the runtime
// does not know would break those pages for good.
const FamilySetup = FamilySetupInput.extend({ timezone: TimeZoneName.default("Europe/Berlin"), parentDisplayName: PersonName });

// Names are kept cleaned and trimmed, so that the sign-in tiles and every list show them alike.
const NewUser = CreateUserInput.extend({ displayName: PersonName });
const UserChange = UpdateUserInput.extend({ displayName: PersonName.optional() });

// The first parent may do everything, stopping and restarting included.
const FIRST_PARENT_PERMISSIONS: PermissionKey[] = ["admin", "admin.runtimeShutdown", "admin.runtimeRestart"];

export function registerPeopleRoutes(router: Router, app: App): void {
  router.get("/setup/status", () => data({ hasFamily: app.state.family !== null, family: app.state.family }));

  router.post("/setup/family", (ctx) => {
    if (app.state.family) throw conflict("FAMILY_ALREADY_SET_UP", "The family has already been set up");
    const input = ctx.input(FamilySetup);
    const family = { id: newId("fam"), name: input.familyName, timezone: input.timezone, locale: input.locale };
    const parent: StoredUser = {
      id: newId("user"),
      familyId: family.id,
      displayName: input.parentDisplayName,
      role: "PARENT",
      avatar: null,
      color: null,
      theme: "SYSTEM",
      backgroundColor: null,
      active: true,
      permissions: [...FIRST_PARENT_PERMISSIONS],
      pinConfigured: true,
      pinHash: hashPin(input.parentPin),
    };
    app.state.family = family;
    app.state.users.push(parent);
    app.audit(parent, "USER_CREATED", "USER", parent.id, { role: "PARENT" });
    ctx.emit("user.created", { userId: parent.id });
    return data({ family, parent: userView(parent) });
  });

  router.get("/profiles", () => list(app.state.family ? activeUsers(app.state).map((user) => profileView(app.state, user)) : []));

  // Deleted people are kept for the history, but the people list is of the living.
  router.get("/users", (ctx) => {
    ctx.session();
    return data(activeUsers(app.state).map(userView));
  });

  const activeUser = (userId: string): StoredUser => {
    const user = app.user(userId);
    if (!user.active) throw notFound("User");
    return user;
  };
  router.post("/users", (ctx) => {
    const actor = ctx.userWith("admin.users.manage");
    const input = ctx.input(NewUser);
    const permissions = [...new Set(input.permissions ?? [])];
    requireGrantable(actor, [], permissions);
    requireParentPin(input.role, input.pin);
    requireFreeName(app.state, input.displayName);
    const user: StoredUser = {
      id: newId("user"),
      familyId: app.family().id,
      displayName: input.displayName,
      role: input.role,
      avatar: input.avatar ?? null,
      color: input.color ?? null,
      theme: input.theme ?? "SYSTEM",
      backgroundColor: input.backgroundColor ?? null,
      active: true,
      permissions,
      pinConfigured: input.pin !== undefined,
      pinHash: input.pin === undefined ? null : hashPin(input.pin),
    };
    app.state.users.push(user);
    app.audit(actor, "USER_CREATED", "USER", user.id, { role: user.role });
    ctx.emit("user.created", { userId: user.id });
    return data(userView(user));
  });

  router.patch("/users/:userId", (ctx) => {
    const { user: actor } = ctx.session();
    const user = activeUser(ctx.param("userId"));
    // Whether this person may be changed at all comes before what is changed.
    requireSelfOr(actor, user.id, "admin.users.manage", "profile.pin.change");
    const input = ctx.input(UserChange);
    const { pin, ...presentation } = input;
    const permissions = input.permissions === undefined ? undefined : [...new Set(input.permissions)];
    delete presentation.permissions;
    if (Object.keys(presentation).length > 0) requireAppearanceRight(actor, user);
    // The same rights sent back, as the editor does with every save, are no change.
    if (permissions !== undefined && changedKeys(user.permissions, permissions).length > 0) {
      requireAnyPermission(actor, "admin.users.manage");
      requireGrantable(actor, user.permissions, permissions);
      requireAdminRemains(app.state, user, permissions.includes("admin"));
    }
    if (pin !== undefined) {
      requireAccountRight(actor, user, "profile.pin.change");
      requireParentPin(user.role, pin);
    }
    if (presentation.displayName !== undefined) requireFreeName(app.state, presentation.displayName, user.id);
    Object.assign(user, presentation);
    if (permissions !== undefined) user.permissions = permissions;
    if (pin !== undefined) user.pinHash = pin === null ? null : hashPin(pin);
    user.pinConfigured = user.pinHash !== null;
    app.audit(actor, "USER_UPDATED", "USER", user.id, { fields: Object.keys(input) });
    ctx.emit("user.updated", { userId: user.id });
    return data(userView(user));
  });

  router.patch("/users/:userId/presentation", (ctx) => {
    const { user: actor } = ctx.session();
    const user = activeUser(ctx.param("userId"));
    // The same right as a change of looks through the person's record.
    requireAppearanceRight(actor, user);
    const input = ctx.input(UserPresentationInput);
    Object.assign(user, input);
    app.audit(actor, "USER_PRESENTATION_UPDATED", "USER", user.id, { fields: Object.keys(input) });
    ctx.emit("user.updated", { userId: user.id });
    return data(userView(user));
  });

  router.patch("/users/:userId/pin", (ctx) => {
    const { user: actor } = ctx.session();
    const user = activeUser(ctx.param("userId"));
    requireAccountRight(actor, user, "profile.pin.change");
    const { pin } = ctx.input(UserPinInput);
    requireParentPin(user.role, pin);
    user.pinHash = pin === null ? null : hashPin(pin);
    user.pinConfigured = pin !== null;
    app.audit(actor, "USER_UPDATED", "USER", user.id, { fields: ["pin"] });
    ctx.emit("user.updated", { userId: user.id });
    return data(userView(user));
  });

  // People are deactivated, not erased: their history stays readable.
  router.delete("/users/:userId", (ctx) => {
    const actor = ctx.userWith("admin.users.delete");
    const user = activeUser(ctx.param("userId"));
    requireAdminRemains(app.state, user, false);
    user.active = false;
    endSessionsOf(app.state, user.id);
    app.audit(actor, "USER_DEACTIVATED", "USER", user.id);
    ctx.emit("user.deactivated", { userId: user.id });
    return data(userView(user));
  });
}
