// Passkeys, NFC credentials, vision settings and face identities.
import * as z from "zod";
import {
  FaceEnrollmentStatus,
  FacePose,
  NfcCredentialKind,
  NfcPurpose,
  PasskeyDeviceType,
  PasskeyTransport,
  PreferredAuthenticatorType,
  VisionMode,
  VisionServiceStatus,
} from "./enums.js";
import { Id, integer, JsonValue, number, optionalWithoutDefaults, text, Timestamp, trimmedText } from "./primitives.js";

const PasskeyLabel = trimmedText({ min: 1, max: 80 });

export const Passkey = z.object({
  id: Id,
  userId: Id,
  label: text({ min: 1 }),
  transports: z.array(PasskeyTransport),
  deviceType: PasskeyDeviceType.nullable(),
  backedUp: z.boolean(),
  createdAt: Timestamp,
  lastUsedAt: Timestamp.nullable(),
});
export type Passkey = z.infer<typeof Passkey>;

// The options are the WebAuthn options in the JSON form the browser library takes as they are.
export const PasskeyCeremony = z.object({ ceremonyId: Id, options: JsonValue });
export type PasskeyCeremony = z.infer<typeof PasskeyCeremony>;

export const PasskeyRegistrationOptionsInput = z.object({
  userId: Id,
  preferredAuthenticatorType: PreferredAuthenticatorType.optional(),
});
export type PasskeyRegistrationOptionsInput = z.input<typeof PasskeyRegistrationOptionsInput>;

export const PasskeyRegistrationVerifyInput = z.object({
  ceremonyId: Id,
  response: JsonValue,
  label: PasskeyLabel.optional(),
});
export type PasskeyRegistrationVerifyInput = z.input<typeof PasskeyRegistrationVerifyInput>;

export const PasskeyAuthenticationOptionsInput = z.object({
  kioskSessionId: trimmedText({ min: 1 }),
  userId: Id.optional(),
  preferredAuthenticatorType: PreferredAuthenticatorType.optional(),
});
export type PasskeyAuthenticationOptionsInput = z.input<typeof PasskeyAuthenticationOptionsInput>;

export const PasskeyAuthenticationVerifyInput = z.object({
  ceremonyId: Id,
  kioskSessionId: trimmedText({ min: 1 }),
  response: JsonValue,
});
export type PasskeyAuthenticationVerifyInput = z.input<typeof PasskeyAuthenticationVerifyInput>;

export const PasskeyRenameInput = z.object({ label: PasskeyLabel });
export type PasskeyRenameInput = z.input<typeof PasskeyRenameInput>;

// A failed ceremony is an error reply, never a result with false.
export const PasskeyRegistrationResult = z.object({ verified: z.literal(true), credentialId: Id, userId: Id });
export type PasskeyRegistrationResult = z.infer<typeof PasskeyRegistrationResult>;

export const PasskeyAuthenticationResult = z.object({
  authenticated: z.literal(true),
  sessionToken: text({ min: 1 }),
  userId: Id,
});
export type PasskeyAuthenticationResult = z.infer<typeof PasskeyAuthenticationResult>;

export const NfcCredential = z.object({
  id: Id,
  familyId: Id,
  userId: Id,
  purpose: NfcPurpose,
  credentialKind: NfcCredentialKind,
  actionSummary: z.string().nullable(),
  label: z.string().nullable(),
  active: z.boolean(),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type NfcCredential = z.infer<typeof NfcCredential>;

export const NfcEnrollmentStartInput = z.object({ userId: Id });
export type NfcEnrollmentStartInput = z.input<typeof NfcEnrollmentStartInput>;

export const NfcTagEnrollmentInput = z.object({
  label: text({ max: 80 }).optional(),
  purpose: NfcPurpose.default("PROFILE_SELECT"),
});
export type NfcTagEnrollmentInput = z.input<typeof NfcTagEnrollmentInput>;

export const NfcTapInput = z.object({
  credentialId: Id,
  purpose: NfcPurpose,
  userId: Id.nullable(),
  agentId: text({ min: 1 }),
  readerId: text({ min: 1 }),
});
export type NfcTapInput = z.input<typeof NfcTapInput>;

export const NfcEnrollmentState = z.object({
  active: z.boolean(),
  userId: Id.nullable(),
  expiresAt: z.string().nullable(),
  candidateTagDetected: z.boolean(),
});
export type NfcEnrollmentState = z.infer<typeof NfcEnrollmentState>;

const visionSettingsShape = {
  visionEnabled: z.boolean().default(true),
  motionEnabled: z.boolean().default(true),
  wakeOnMotion: z.boolean().default(true),
  faceRecognitionEnabled: z.boolean().default(true),
  autoProfileEnabled: z.boolean().default(true),
  cameraId: text({ min: 1 }).nullable().default(null),
};

export const VisionSettings = z.object(visionSettingsShape);
export type VisionSettings = z.infer<typeof VisionSettings>;

export const VisionSettingsPatch = z.object(optionalWithoutDefaults(visionSettingsShape));
export type VisionSettingsPatch = z.input<typeof VisionSettingsPatch>;

export const VisionStatus = z.object({
  settings: VisionSettings,
  presence: z.object({
    state: z.string(),
    lastAction: z.string(),
    motionActive: z.boolean(),
    lastMotionAt: z.string().nullable(),
    lastMotionArea: number(0, 1).nullable(),
  }),
  visionService: z.object({
    connected: z.boolean(),
    status: VisionServiceStatus,
    mode: VisionMode,
    lastSeenAt: z.string().nullable(),
  }),
  camera: z.object({ connected: z.boolean(), selectedCameraId: z.string().nullable() }),
  display: z.object({
    agentAvailable: z.boolean(),
    capabilities: z.object({
      canWake: z.boolean(),
      canTurnOff: z.boolean(),
      canInhibitSleep: z.boolean(),
      canControlBrightness: z.boolean(),
    }),
  }),
});
export type VisionStatus = z.infer<typeof VisionStatus>;

export const FaceIdentity = z.object({
  id: text({ min: 1 }),
  familyId: text({ min: 1 }),
  userId: text({ min: 1 }),
  modelVersion: text({ min: 1 }),
  matchThreshold: number(0, 1),
  templateCount: integer(1).default(1),
  active: z.boolean(),
  createdAt: Timestamp,
  updatedAt: Timestamp,
});
export type FaceIdentity = z.infer<typeof FaceIdentity>;

export const FaceEnrollment = z.object({
  id: text({ min: 1 }),
  userId: text({ min: 1 }),
  status: FaceEnrollmentStatus,
  expiresAt: Timestamp,
  requiredSamples: integer(1),
  acceptedSamples: integer(0),
  rejectedSamples: integer(0).default(0),
  modelVersion: text({ min: 1 }),
  currentPose: FacePose.nullable().default(null),
  lastRejectedReason: z.string().nullable().default(null),
});
export type FaceEnrollment = z.infer<typeof FaceEnrollment>;

// The web UI sends the userId alone.
export const FaceEnrollmentStartInput = z.object({
  userId: text({ min: 1 }),
  modelVersion: z.string().default("insightface-buffalo_m-v1"),
});
export type FaceEnrollmentStartInput = z.input<typeof FaceEnrollmentStartInput>;

export const FaceSampleInput = z.object({
  embedding: z.array(z.number()).min(1),
  modelVersion: text({ min: 1 }),
  qualityScore: number(0, 1),
  pose: FacePose,
});
export type FaceSampleInput = z.input<typeof FaceSampleInput>;

// The web UI always sends true.
export const FaceEnrollmentConfirmInput = z.object({ replaceExisting: z.boolean().default(true) });
export type FaceEnrollmentConfirmInput = z.input<typeof FaceEnrollmentConfirmInput>;

export const FaceThresholdInput = z.object({ matchThreshold: number(0.35, 0.92) });
export type FaceThresholdInput = z.input<typeof FaceThresholdInput>;
