// Registers a passkey for the signed-in parent: options from the core, the
// browser's ceremony, the result back to the core.
import { startRegistration, type PublicKeyCredentialCreationOptionsJSON } from "@simplewebauthn/browser";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";

export type RegistrationWay = "smartphone" | "other";

export function usePasskeyRegistration(userId: string) {
  return useGuardedMutation({
    mutationFn: async ({ way, name }: { way: RegistrationWay; name: string }) => {
      const client = currentCoreClient();
      const token = useSessionStore.getState().sessionToken ?? "";
      const { ceremonyId, options } = await client.beginPasskeyRegistration(
        way === "smartphone" ? { userId, preferredAuthenticatorType: "remoteDevice" } : { userId },
        token,
      );
      const response = await startRegistration({ optionsJSON: options as unknown as PublicKeyCredentialCreationOptionsJSON });
      const label = name.trim();
      return client.verifyPasskeyRegistration({ ceremonyId, response, ...(label ? { label } : {}) }, token);
    },
  });
}
