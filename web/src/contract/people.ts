// People, profiles, the family and signing in.
import * as z from "zod";
import { PermissionKey, SessionScope, Theme, UserRole } from "./enums.js";
import { AvatarValue, HexColor, Id, integer, Pin, text, trimmedText } from "./primitives.js";

const DisplayName = text({ min: 1, max: 80 });

export const User = z.object({
  id: Id,
  familyId: Id,
  displayName: DisplayName,
  role: UserRole,
  avatar: AvatarValue.nullable().default(null),
  color: HexColor.nullable().default(null),
  theme: Theme.default("SYSTEM"),
  backgroundColor: HexColor.nullable().default(null),
  active: z.boolean(),
  permissions: z.array(PermissionKey),
  pinConfigured: z.boolean().default(false),
});
export type User = z.infer<typeof User>;

// Shown on the kiosk home without any session, so nothing beyond the card may
// come along (neither permissions nor the family id).
export const Profile = z.strictObject({
  id: User.shape.id,
  displayName: User.shape.displayName,
  role: User.shape.role,
  avatar: User.shape.avatar,
  color: User.shape.color,
  active: User.shape.active,
  starTotal: integer(0),
});
export type Profile = z.infer<typeof Profile>;

// Request records are typed by what a caller may send (defaults not yet filled).
export const CreateUserInput = z.object({
  displayName: DisplayName,
  role: UserRole,
  avatar: AvatarValue.nullable().optional(),
  color: HexColor.nullable().optional(),
  theme: Theme.optional(),
  backgroundColor: HexColor.nullable().optional(),
  pin: Pin.optional(),
  permissions: z.array(PermissionKey).optional(),
});
export type CreateUserInput = z.input<typeof CreateUserInput>;

export const UpdateUserInput = z.object({
  displayName: trimmedText({ min: 1, max: 80 }).optional(),
  avatar: AvatarValue.nullable().optional(),
  color: HexColor.nullable().optional(),
  theme: Theme.optional(),
  backgroundColor: HexColor.nullable().optional(),
  permissions: z.array(PermissionKey).optional(),
  pin: Pin.nullable().optional(),
});
export type UpdateUserInput = z.input<typeof UpdateUserInput>;

// What a person may change on their own dashboard.
export const UserPresentationInput = z.strictObject({
  avatar: AvatarValue.nullable().optional(),
  color: HexColor.nullable().optional(),
  theme: Theme.optional(),
  backgroundColor: HexColor.nullable().optional(),
});
export type UserPresentationInput = z.input<typeof UserPresentationInput>;

// A null pin removes the person's PIN.
export const UserPinInput = z.strictObject({ pin: Pin.nullable() });
export type UserPinInput = z.input<typeof UserPinInput>;

export const Family = z.object({
  id: Id,
  name: text({ min: 1, max: 120 }),
  timezone: text({ min: 1 }),
  locale: text({ min: 1 }),
});
export type Family = z.infer<typeof Family>;

export const SetupStatus = z.object({ hasFamily: z.boolean(), family: Family.nullable() });
export type SetupStatus = z.infer<typeof SetupStatus>;

export const FamilySetupInput = z.object({
  familyName: trimmedText({ min: 1, max: 120 }),
  parentDisplayName: trimmedText({ min: 1, max: 80 }),
  parentPin: Pin,
  timezone: text({ min: 1 }).default("Europe/Berlin"),
  locale: text({ min: 1 }).default("de-DE"),
});
export type FamilySetupInput = z.input<typeof FamilySetupInput>;

export const FamilySetupResult = z.object({ family: Family, parent: User });
export type FamilySetupResult = z.infer<typeof FamilySetupResult>;

// A child account signs in without a PIN.
export const PinLoginInput = z.object({ userId: Id, pin: Pin.optional() });
export type PinLoginInput = z.input<typeof PinLoginInput>;

// A refused sign-in may arrive as a success reply with authenticated false or without a token.
export const PinLoginResult = z.object({
  authenticated: z.boolean(),
  sessionToken: z.string().nullable(),
  scope: SessionScope.nullable(),
  role: UserRole.nullable(),
  userId: Id.nullable(),
});
export type PinLoginResult = z.infer<typeof PinLoginResult>;

export const SessionInfo = z.object({ parentAuthenticated: z.boolean(), parentUserId: Id.nullable() });
export type SessionInfo = z.infer<typeof SessionInfo>;
