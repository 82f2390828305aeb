// Passkey ceremonies, checked by SimpleWebAuthn. A ceremony is bound to the
// page origin that began it (its host is the relying party) and used once.
import type { AuthenticationResponseJSON, RegistrationResponseJSON } from "@simplewebauthn/server";

import type { PasskeyTransport, PreferredAuthenticatorType } from "../contract.ts";
import { ApiError } from "../http/errors.ts";
import { isAllowedOrigin } from "../http/origins.ts";
import type { StoredPasskey, StoredUser } from "../store/state.ts";
import { newId } from "../time.ts";

export interface Ceremony {
  id: string;
  kind: "registration" | "authentication";
  challenge: string;
  rpID: string;
  /** The page that began the ceremony, when it said so. */
  origin: string | null;
  userId: string | null;
  /** Registration: the person whose session began it. */
  startedBy: string | null;
  kioskSessionId: string | null;
  expiresAt: number;
}

// Loaded at the first ceremony: the library is large, and most starts of the
// core see no passkey at all.
const webauthn = () => import("@simplewebauthn/server");

const CEREMONY_LIFETIME_MS = 5 * 60_000;
const RP_NAME = "Tovena";
const TRANSPORTS: readonly PasskeyTransport[] = ["internal", "usb", "nfc", "ble", "hybrid"];

export const failed = (message = "Passkey verification failed") => new ApiError(400, "PASSKEY_VERIFICATION_FAILED", message);

/** The relying party of a page: its host name, for a page of an allowed web origin. */
function relyingParty(origin: string | undefined): { rpID: string; origin: string | null } {
  if (origin && isAllowedOrigin(origin)) {
    const url = new URL(origin);
    if (url.protocol === "http:" || url.protocol === "https:") return { rpID: url.hostname, origin };
  }
  return { rpID: "localhost", origin: null };
}

function store(ceremonies: Map<string, Ceremony>, ceremony: Omit<Ceremony, "id" | "expiresAt">, now: number): Ceremony {
  for (const [id, old] of ceremonies) if (old.expiresAt < now) ceremonies.delete(id);
  const full = { ...ceremony, id: newId("ceremony"), expiresAt: now + CEREMONY_LIFETIME_MS };
  ceremonies.set(full.id, full);
  return full;
}

/** Takes a ceremony out of the table: a second verification of the same ceremony finds nothing. */
export function takeCeremony(ceremonies: Map<string, Ceremony>, id: string, kind: Ceremony["kind"], now: number): Ceremony {
  const ceremony = ceremonies.get(id);
  ceremonies.delete(id);
  if (!ceremony || ceremony.kind !== kind || ceremony.expiresAt < now) throw failed("Passkey ceremony unknown or expired");
  return ceremony;
}

function expectedOrigin(ceremony: Ceremony, clientDataJSON: string): string {
  if (ceremony.origin) return ceremony.origin;
  // Without an Origin at the start, the page named in the signed client data
  // must still be an allowed one of the same host.
  let origin: unknown;
  try {
    origin = (JSON.parse(Buffer.from(clientDataJSON, "base64url").toString("utf8")) as { origin?: unknown }).origin;
  } catch {
    throw failed();
  }
  if (typeof origin !== "string" || !isAllowedOrigin(origin) || new URL(origin).hostname !== ceremony.rpID) throw failed();
  return origin;
}

/** Any failure of the library's checks is the one refusal a ceremony gets, whatever its cause. */
async function refusingOnError<T>(verify: () => Promise<T>): Promise<T> {
  try {
    return await verify();
  } catch (error) {
    throw error instanceof ApiError ? error : failed();
  }
}

const activePasskeys = (passkeys: StoredPasskey[], userId: string) =>
  passkeys.filter((passkey) => passkey.userId === userId && passkey.revokedAt === null);

export async function beginRegistration(
  ceremonies: Map<string, Ceremony>,
  user: StoredUser,
  passkeys: StoredPasskey[],
  startedBy: string,
  pageOrigin: string | undefined,
  preferred: PreferredAuthenticatorType | undefined,
  now: number,
) {
  const party = relyingParty(pageOrigin);
  const options = await (await webauthn()).generateRegistrationOptions({
    rpName: RP_NAME,
    rpID: party.rpID,
    userName: user.displayName,
    userDisplayName: user.displayName,
    userID: new TextEncoder().encode(user.id),
    attestationType: "none",
    excludeCredentials: activePasskeys(passkeys, user.id).map((passkey) => ({ id: passkey.credentialId })),
    authenticatorSelection: { residentKey: "required", userVerification: "preferred" },
    preferredAuthenticatorType: preferred,
  });
  const ceremony = store(
    ceremonies,
    { kind: "registration", challenge: options.challenge, ...party, userId: user.id, startedBy, kioskSessionId: null },
    now,
  );
  return { ceremonyId: ceremony.id, options };
}

export async function finishRegistration(ceremony: Ceremony, response: unknown, label: string | undefined, now: Date) {
  const registration = response as RegistrationResponseJSON;
  const verified = await refusingOnError(async () =>
    (await webauthn()).verifyRegistrationResponse({
      response: registration,
      expectedChallenge: ceremony.challenge,
      expectedOrigin: expectedOrigin(ceremony, registration?.response?.clientDataJSON),
      expectedRPID: ceremony.rpID,
      requireUserVerification: false,
    }),
  );
  if (!verified.verified) throw failed();
  const info = verified.registrationInfo;
  const passkey: StoredPasskey = {
    id: newId("passkey"),
    userId: ceremony.userId!,
    label: label ?? "Passkey",
    transports: (info.credential.transports ?? []).filter((t): t is PasskeyTransport => TRANSPORTS.includes(t as PasskeyTransport)),
    deviceType: info.credentialDeviceType,
    backedUp: info.credentialBackedUp,
    createdAt: now.toISOString(),
    lastUsedAt: null,
    credentialId: info.credential.id,
    publicKey: Buffer.from(info.credential.publicKey).toString("base64url"),
    counter: info.credential.counter,
    revokedAt: null,
  };
  return passkey;
}

export async function beginAuthentication(
  ceremonies: Map<string, Ceremony>,
  kioskSessionId: string,
  user: StoredUser | undefined,
  passkeys: StoredPasskey[],
  pageOrigin: string | undefined,
  preferred: PreferredAuthenticatorType | undefined,
  now: number,
) {
  const party = relyingParty(pageOrigin);
  const options = await (await webauthn()).generateAuthenticationOptions({
    rpID: party.rpID,
    // Without a person the passkey itself names them (a discoverable credential).
    allowCredentials: user ? activePasskeys(passkeys, user.id).map((passkey) => ({ id: passkey.credentialId })) : undefined,
    userVerification: "preferred",
  });
  const withHints = preferred === "remoteDevice" ? { ...options, hints: ["hybrid"] } : options;
  const ceremony = store(
    ceremonies,
    { kind: "authentication", challenge: options.challenge, ...party, userId: user?.id ?? null, startedBy: null, kioskSessionId },
    now,
  );
  return { ceremonyId: ceremony.id, options: withHints };
}

/** Verifies an assertion against the stored passkey it names; returns that passkey, counter updated. */
export async function finishAuthentication(ceremony: Ceremony, response: unknown, passkeys: StoredPasskey[], now: Date) {
  const assertion = response as AuthenticationResponseJSON;
  const passkey = passkeys.find((candidate) => candidate.credentialId === assertion?.id && candidate.revokedAt === null);
  if (!passkey || (ceremony.userId !== null && passkey.userId !== ceremony.userId)) throw failed();
  const verified = await refusingOnError(async () =>
    (await webauthn()).verifyAuthenticationResponse({
      response: assertion,
      expectedChallenge: ceremony.challenge,
      expectedOrigin: expectedOrigin(ceremony, assertion?.response?.clientDataJSON),
      expectedRPID: ceremony.rpID,
      credential: {
        id: passkey.credentialId,
        publicKey: new Uint8Array(Buffer.from(passkey.publicKey, "base64url")),
        counter: passkey.counter,
      },
      requireUserVerification: false,
    }),
  );
  if (!verified.verified) throw failed();
  passkey.counter = verified.authenticationInfo.newCounter;
  passkey.lastUsedAt = now.toISOString();
  return passkey;
}
