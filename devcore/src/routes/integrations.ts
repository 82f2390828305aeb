// External connections. The stand-in core talks to no school or library
// service; passwords and keys are never kept, only whether one was given.
import { createHash } from "node:crypto";

import type { App } from "../app.ts";
import {
  IntegrationInput,
  IntegrationPatch,
  LmscloudConfig,
  PcaKantineClientIdInput,
  PcaKantineConfig,
  WebuntisConfig,
  type Integration,
  type IntegrationTestResult,
  type IntegrationType,
} from "../contract.ts";
import type { RequestContext } from "../http/context.ts";
import { ApiError, conflict, notFound, validationFailed } from "../http/errors.ts";
import { data, list } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import { newId } from "../time.ts";

const CONFIGS = { webuntis: WebuntisConfig, lmscloud: LmscloudConfig, pca_kantine: PcaKantineConfig } as const;

function checkedConfig(type: IntegrationType, config: unknown) {
  const parsed = CONFIGS[type].safeParse(config);
  if (!parsed.success) throw validationFailed(parsed.error);
  return parsed.data as Record<string, unknown>;
}

/** The connection's own fields from a checked configuration; secrets become flags. */
function fieldsOf(type: IntegrationType, config: Record<string, unknown>, previous?: Integration): Record<string, unknown> {
  const text = (key: string) => (typeof config[key] === "string" && config[key] !== "" ? (config[key] as string) : null);
  const hasPassword = config.password !== undefined || (previous?.hasPassword ?? false);
  switch (type) {
    case "webuntis": {
      const keptKey = previous?.type === "webuntis" ? previous.hasMobileKey : false;
      return {
        name: config.name,
        hasPassword,
        schoolUrl: config.schoolUrl,
        school: config.school,
        username: config.username,
        hasMobileKey: config.clearMobileKey === true ? false : config.mobileKey !== undefined || keptKey,
        className: previous?.type === "webuntis" ? previous.className : null,
      };
    }
    case "lmscloud":
      return { name: config.name, hasPassword, portalUrl: config.portalUrl, login: config.login };
    case "pca_kantine":
      return {
        name: config.name,
        hasPassword,
        schoolNumber: text("schoolNumber"),
        portalUrl: text("portalUrl"),
        clientId: (config.clientId as number | undefined) ?? null,
        username: config.username,
      };
  }
}

/** The user name the stand-in services turn away, so that a failing test can be staged. */
export const FAILING_LOGIN = "fail";

const PASSWORD_REQUIRED: Record<IntegrationType, string> = {
  webuntis: "WEBUNTIS_PASSWORD_REQUIRED",
  lmscloud: "LMSCLOUD_PASSWORD_REQUIRED",
  pca_kantine: "PCA_KANTINE_PASSWORD_REQUIRED",
};

const LOGIN_FAILED: Record<IntegrationType, string> = {
  webuntis: "WEBUNTIS_LOGIN_FAILED",
  lmscloud: "LMSCLOUD_LOGIN_FAILED",
  pca_kantine: "PCA_KANTINE_LOGIN_FAILED",
};

/** A connection must be able to sign in: with a password, or for WebUntis with a mobile key. */
function requireSecret(type: IntegrationType, fields: Record<string, unknown>): void {
  const hasSecret = fields.hasPassword === true || (type === "webuntis" && fields.hasMobileKey === true);
  if (!hasSecret) throw new ApiError(400, PASSWORD_REQUIRED[type], PASSWORD_REQUIRED[type]);
}

function loginOf(integration: Integration): string {
  return integration.type === "lmscloud" ? integration.login : integration.username;
}

export function registerIntegrationRoutes(router: Router, app: App): void {
  const manager = (ctx: RequestContext) => ctx.userWith("admin.integrations");
  const usage = (id: string) =>
    app.state.layouts
      .flatMap((layout) => layout.widgets)
      .filter((w) => w.settings.connectionId === id || [w.settings.accountIds, w.settings.integrationIds].some((ids) => Array.isArray(ids) && ids.includes(id)))
      .length;
  const view = (integration: Integration): Integration => ({ ...integration, widgetUsageCount: usage(integration.id) });
  // Widgets name their connection, so a name is unique among the connections of one type.
  const requireFreeName = (type: IntegrationType, name: unknown, ownId?: string) => {
    const taken = app.state.integrations.some(
      (other) => other.type === type && other.id !== ownId && other.name.trim().toLocaleLowerCase("de-DE") === String(name).trim().toLocaleLowerCase("de-DE"),
    );
    if (taken) throw conflict("INTEGRATION_NAME_TAKEN", "INTEGRATION_NAME_TAKEN");
  };
  const find = (ctx: RequestContext) => {
    const integration = app.state.integrations.find((candidate) => candidate.id === ctx.param("integrationId"));
    if (!integration) throw notFound("Integration");
    return integration;
  };

  router.get("/integrations", (ctx) => {
    manager(ctx);
    return list(app.state.integrations.map(view));
  });

  router.post("/integrations", (ctx) => {
    const actor = manager(ctx);
    const input = ctx.input(IntegrationInput);
    const config = checkedConfig(input.type, input.config);
    const fields = fieldsOf(input.type, config);
    requireSecret(input.type, fields);
    requireFreeName(input.type, fields.name);
    const at = app.now().toISOString();
    const integration = {
      id: newId("int"),
      type: input.type,
      status: "UNTESTED",
      lastFetchedAt: null,
      lastError: null,
      widgetUsageCount: 0,
      createdAt: at,
      updatedAt: at,
      ...fields,
    } as Integration;
    app.state.integrations.push(integration);
    app.audit(actor, "INTEGRATION_CREATED", "INTEGRATION", integration.id, { type: integration.type });
    ctx.emit("integration.created", { integrationId: integration.id });
    return data(view(integration));
  });

  router.patch("/integrations/:integrationId", (ctx) => {
    const actor = manager(ctx);
    const integration = find(ctx);
    const patch = ctx.input(IntegrationPatch);
    const fields = patch.config === undefined ? {} : fieldsOf(integration.type, checkedConfig(integration.type, patch.config), integration);
    if (patch.name !== undefined) fields.name = patch.name;
    requireSecret(integration.type, { ...integration, ...fields });
    requireFreeName(integration.type, fields.name ?? integration.name, integration.id);
    Object.assign(integration, fields);
    integration.status = "UNTESTED";
    integration.updatedAt = app.now().toISOString();
    app.audit(actor, "INTEGRATION_UPDATED", "INTEGRATION", integration.id, { fields: Object.keys(patch) });
    ctx.emit("integration.updated", { integrationId: integration.id });
    return data(view(integration));
  });

  router.delete("/integrations/:integrationId", (ctx) => {
    const actor = manager(ctx);
    const integration = find(ctx);
    const removal = { id: integration.id, widgetUsageCount: usage(integration.id) };
    app.state.integrations = app.state.integrations.filter((candidate) => candidate.id !== integration.id);
    // What was fetched through the connection goes with it; widgets that chose it ask to be set up again.
    app.state.libraryLoans = app.state.libraryLoans.filter((loan) => loan.accountId !== integration.id);
    app.state.canteenBookings = app.state.canteenBookings.filter((booking) => booking.integrationId !== integration.id);
    app.state.canteenReservations = app.state.canteenReservations.filter((reservation) => reservation.integrationId !== integration.id);
    app.audit(actor, "INTEGRATION_DELETED", "INTEGRATION", integration.id, { type: integration.type });
    ctx.emit("integration.deleted", { integrationId: integration.id });
    return data(removal);
  });

  router.post("/integrations/:integrationId/test", (ctx) => {
    manager(ctx);
    const integration = find(ctx);
    if (loginOf(integration) === FAILING_LOGIN) {
      const error = LOGIN_FAILED[integration.type];
      integration.status = "ERROR";
      integration.lastError = error;
      const failed: IntegrationTestResult =
        integration.type === "webuntis"
          ? { ok: false, personResolved: false, lessonCount: 0, error }
          : integration.type === "lmscloud"
            ? { ok: false, loanCount: 0, error }
            : { ok: false, orderedMealCount: 0, orderedMeals: [], error };
      return data(failed);
    }
    integration.status = "OK";
    integration.lastError = null;
    integration.lastFetchedAt = app.now().toISOString();
    const loans = app.state.libraryLoans.filter((loan) => loan.accountId === integration.id).length;
    const meals = app.state.canteenBookings.filter((booking) => booking.integrationId === integration.id);
    const result: IntegrationTestResult =
      integration.type === "webuntis"
        ? { ok: true, personResolved: true, lessonCount: 25, error: null }
        : integration.type === "lmscloud"
          ? { ok: true, loanCount: loans, error: null }
          : {
              ok: true,
              orderedMealCount: meals.length,
              orderedMeals: meals.map((meal) => ({ date: meal.date, title: meal.title, childName: null })),
              username: integration.username,
              firstName: null,
              lastName: null,
              error: null,
            };
    return data(result);
  });

  router.post("/integrations/pca-kantine/client-id", (ctx) => {
    manager(ctx);
    const { schoolNumber } = ctx.input(PcaKantineClientIdInput);
    // The canteen portal knows only numeric school numbers; "0" stands for one it does not know.
    if (!/^\d+$/.test(schoolNumber) || Number(schoolNumber) === 0) {
      throw new ApiError(404, "PCA_KANTINE_CLIENT_ID_LOOKUP_FAILED", "PCA_KANTINE_CLIENT_ID_LOOKUP_FAILED");
    }
    // The same school number always yields the same made-up client.
    const clientId = 1000 + (createHash("sha256").update(schoolNumber).digest().readUInt16BE(0) % 9000);
    return data({ schoolNumber, clientId, agencyName: `Schulverpflegung ${schoolNumber}`, clientDomain: null });
  });
}
