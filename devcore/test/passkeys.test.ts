// Passkey ceremonies the core must refuse.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { createCoreClient, type CoreClient } from "../../web/src/api/index.js";
import { signIn, startInProcess, type RunningCore } from "./support/inProcess.ts";
import { SoftAuthenticator } from "./support/softAuthenticator.ts";

let core: RunningCore;
let client: CoreClient;
let anna: string;
let jonas: string;
const authenticator = new SoftAuthenticator("http://localhost:5173");

beforeAll(async () => {
  core = await startInProcess();
  client = createCoreClient({ baseUrl: `${core.base}/api/v1` });
  anna = await signIn(core.base, "user-anna", "1234");
  jonas = await signIn(core.base, "user-jonas", "5678");
  const ceremony = await client.beginPasskeyRegistration({ userId: "user-anna" }, anna);
  await client.verifyPasskeyRegistration({ ceremonyId: ceremony.ceremonyId, response: authenticator.register(ceremony.options as never) }, anna);
});

afterAll(() => core.close());

async function refusal(promise: Promise<unknown>) {
  return promise.then(
    () => "accepted",
    (error: { status?: number; code?: string }) => `${error.status} ${error.code}`,
  );
}

describe("passkey ceremonies", () => {
  it("refuses a registration finished by another session", async () => {
    const ceremony = await client.beginPasskeyRegistration({ userId: "user-anna" }, anna);
    const other = new SoftAuthenticator("http://localhost:5173");
    const response = other.register(ceremony.options as never);
    expect(await refusal(client.verifyPasskeyRegistration({ ceremonyId: ceremony.ceremonyId, response }, jonas))).toBe(
      "400 PASSKEY_VERIFICATION_FAILED",
    );
  });

  it.each([
    ["from another kiosk", (c: { ceremonyId: string; options: unknown }) => ({ kioskSessionId: "kiosk-2", response: authenticator.authenticate(c.options as never) })],
    ["signed for another site", (c: { ceremonyId: string; options: unknown }) => ({
      kioskSessionId: "kiosk-1",
      response: authenticator.authenticate({ ...(c.options as { challenge: string }), rpId: "example.org" }),
    })],
    ["from a page of another origin", (c: { ceremonyId: string; options: unknown }) => ({
      kioskSessionId: "kiosk-1",
      response: authenticator.authenticate(c.options as never, "https://localhost.example.org"),
    })],
  ])("refuses an assertion %s", async (_name, answer) => {
    const ceremony = await client.beginPasskeyAuthentication({ kioskSessionId: "kiosk-1" });
    const { kioskSessionId, response } = answer(ceremony);
    expect(await refusal(client.verifyPasskeyAuthentication({ ceremonyId: ceremony.ceremonyId, kioskSessionId, response }))).toBe(
      "400 PASSKEY_VERIFICATION_FAILED",
    );
  });

  it("accepts an assertion once and refuses it again", async () => {
    const ceremony = await client.beginPasskeyAuthentication({ kioskSessionId: "kiosk-1" });
    const response = authenticator.authenticate(ceremony.options as never);
    const input = { ceremonyId: ceremony.ceremonyId, kioskSessionId: "kiosk-1", response };
    expect((await client.verifyPasskeyAuthentication(input)).userId).toBe("user-anna");
    expect(await refusal(client.verifyPasskeyAuthentication(input))).toBe("400 PASSKEY_VERIFICATION_FAILED");
  });
});

