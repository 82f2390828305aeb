// External connections (WebUntis, library portal, canteen). Stored passwords
// and keys never leave the core; records only say whether one is set.
import * as z from "zod";
import { IntegrationStatus, IntegrationType } from "./enums.js";
import { integer, JsonValue, text, trimmedText } from "./primitives.js";

const integrationBase = {
  id: text({ min: 1 }),
  name: text({ min: 1 }),
  hasPassword: z.boolean(),
  status: IntegrationStatus,
  lastFetchedAt: z.string().nullable(),
  lastError: z.string().nullable(),
  // How many widgets use the connection.
  widgetUsageCount: integer(0),
  createdAt: z.string(),
  updatedAt: z.string(),
};

export const WebuntisIntegration = z.object({
  ...integrationBase,
  type: z.literal("webuntis"),
  schoolUrl: text({ min: 1 }),
  school: text({ min: 1 }),
  username: z.string(),
  hasMobileKey: z.boolean(),
  className: z.string().nullable(),
});
export type WebuntisIntegration = z.infer<typeof WebuntisIntegration>;

export const LmscloudIntegration = z.object({
  ...integrationBase,
  type: z.literal("lmscloud"),
  portalUrl: text({ min: 1 }),
  login: z.string(),
});
export type LmscloudIntegration = z.infer<typeof LmscloudIntegration>;

export const PcaKantineIntegration = z.object({
  ...integrationBase,
  type: z.literal("pca_kantine"),
  schoolNumber: z.string().nullable(),
  portalUrl: z.string().nullable(),
  clientId: integer(1).nullable(),
  username: z.string(),
});
export type PcaKantineIntegration = z.infer<typeof PcaKantineIntegration>;

export const Integration = z.discriminatedUnion("type", [
  WebuntisIntegration,
  LmscloudIntegration,
  PcaKantineIntegration,
]);
export type Integration = z.infer<typeof Integration>;

const ConnectionName = trimmedText({ min: 1, max: 80 });
// Passwords are taken exactly as typed; an absent one keeps the stored one.
const Password = text({ min: 1, max: 200 });

export const WebuntisConfig = z.object({
  name: ConnectionName,
  schoolUrl: trimmedText({ min: 3, max: 200 }),
  school: trimmedText({ min: 1, max: 100 }),
  username: trimmedText({ min: 1, max: 100 }),
  password: Password.optional(),
  mobileKey: trimmedText({ min: 8, max: 64 }).optional(),
  // True removes the stored mobile key.
  clearMobileKey: z.boolean().optional(),
});
export type WebuntisConfig = z.input<typeof WebuntisConfig>;

export const LmscloudConfig = z.object({
  name: ConnectionName,
  portalUrl: trimmedText({ min: 3, max: 200 }),
  login: trimmedText({ min: 1, max: 100 }),
  password: Password.optional(),
});
export type LmscloudConfig = z.input<typeof LmscloudConfig>;

export const PcaKantineConfig = z
  .object({
    name: ConnectionName,
    schoolNumber: trimmedText({ max: 80 }).optional(),
    portalUrl: trimmedText({ max: 200 }).optional(),
    clientId: integer(1).optional(),
    username: trimmedText({ min: 1, max: 100 }),
    password: Password.optional(),
  })
  .check((ctx) => {
    // Both are trimmed by now, so blank means empty.
    if (!ctx.value.schoolNumber && !ctx.value.portalUrl) {
      ctx.issues.push({
        code: "custom",
        path: ["schoolNumber"],
        message: "PCA_KANTINE_SCHOOL_NUMBER_OR_PORTAL_URL_REQUIRED",
        input: ctx.value,
      });
    }
  });
export type PcaKantineConfig = z.input<typeof PcaKantineConfig>;

// The config is the configuration record of the given type.
export const IntegrationInput = z.object({ type: IntegrationType, config: JsonValue });
export type IntegrationInput = z.input<typeof IntegrationInput>;

export const IntegrationPatch = z.object({ name: ConnectionName.optional(), config: JsonValue.optional() });
export type IntegrationPatch = z.input<typeof IntegrationPatch>;

export const WebuntisTestResult = z.object({
  ok: z.boolean(),
  personResolved: z.boolean(),
  lessonCount: integer(0),
  error: z.string().nullable(),
});

export const LibraryTestResult = z.object({
  ok: z.boolean(),
  loanCount: integer(0),
  error: z.string().nullable(),
});

export const CanteenTestResult = z.object({
  ok: z.boolean(),
  orderedMealCount: integer(0),
  orderedMeals: z.array(
    z.object({
      date: text({ min: 1 }),
      title: text({ min: 1 }),
      childName: text({ min: 1 }).nullable().optional(),
    }),
  ),
  username: z.string().nullable().optional(),
  firstName: z.string().nullable().optional(),
  lastName: z.string().nullable().optional(),
  error: z.string().nullable(),
});

// The reply has no kind of its own: the first shape it fits, in this order, wins.
export const IntegrationTestResult = z.union([WebuntisTestResult, LibraryTestResult, CanteenTestResult]);
export type IntegrationTestResult = z.infer<typeof IntegrationTestResult>;

export const PcaKantineClientId = z.object({
  schoolNumber: text({ min: 1 }),
  clientId: integer(1),
  agencyName: z.string().nullable(),
  clientDomain: z.string().nullable(),
});
export type PcaKantineClientId = z.infer<typeof PcaKantineClientId>;

export const PcaKantineClientIdInput = z.object({ schoolNumber: trimmedText({ min: 1, max: 80 }) });
export type PcaKantineClientIdInput = z.input<typeof PcaKantineClientIdInput>;

export const IntegrationRemoval = z.object({ id: text({ min: 1 }), widgetUsageCount: integer(0) });
export type IntegrationRemoval = z.infer<typeof IntegrationRemoval>;
