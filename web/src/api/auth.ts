// Sessions, PIN sign-in and passkeys.
import {
  Passkey,
  PasskeyAuthenticationResult,
  PasskeyCeremony,
  PasskeyRegistrationResult,
  PinLoginResult,
  SessionInfo,
  type PasskeyAuthenticationOptionsInput,
  type PasskeyAuthenticationVerifyInput,
  type PasskeyRegistrationOptionsInput,
  type PasskeyRegistrationVerifyInput,
  type PinLoginInput,
} from "../contract/index.js";
import { type CoreHttp, dataOf, listOf, optionalTokenHeaders, path, type SessionTokenInput, tokenHeaders } from "./http.js";

const readSession = dataOf(SessionInfo);
const readLogin = dataOf(PinLoginResult);
const readPasskeys = listOf(Passkey);
const readPasskey = dataOf(Passkey);
const readCeremony = dataOf(PasskeyCeremony);
const readRegistration = dataOf(PasskeyRegistrationResult);
const readAuthentication = dataOf(PasskeyAuthenticationResult);

export function authApi(http: CoreHttp) {
  const loginAccount = async (input: PinLoginInput) =>
    readLogin(await http.send("POST", "/auth/session/pin", { body: input }));
  // The reply is read as JSON and then dropped.
  const logoutSession = async (token: string): Promise<void> => {
    await http.send("DELETE", "/auth/session", { headers: tokenHeaders(token) });
  };
  return {
    async getSession(token?: SessionTokenInput) {
      return readSession(await http.send("GET", "/session", { headers: optionalTokenHeaders(token) }));
    },
    loginAccount,
    loginParent: loginAccount,
    logoutSession,
    logoutParent: logoutSession,
    async listPasskeys(userId: string, token: string) {
      return readPasskeys(await http.send("GET", path`/users/${userId}/passkeys`, { headers: tokenHeaders(token) }));
    },
    async beginPasskeyRegistration(input: PasskeyRegistrationOptionsInput, token: string) {
      return readCeremony(
        await http.send("POST", "/auth/passkeys/registration/options", { body: input, headers: tokenHeaders(token) }),
      );
    },
    async verifyPasskeyRegistration(input: PasskeyRegistrationVerifyInput, token: string) {
      return readRegistration(
        await http.send("POST", "/auth/passkeys/registration/verify", { body: input, headers: tokenHeaders(token) }),
      );
    },
    async beginPasskeyAuthentication(input: PasskeyAuthenticationOptionsInput) {
      return readCeremony(await http.send("POST", "/auth/passkeys/authentication/options", { body: input }));
    },
    async verifyPasskeyAuthentication(input: PasskeyAuthenticationVerifyInput) {
      return readAuthentication(await http.send("POST", "/auth/passkeys/authentication/verify", { body: input }));
    },
    async renamePasskey(userId: string, passkeyId: string, label: string, token: string) {
      return readPasskey(
        await http.send("PATCH", path`/users/${userId}/passkeys/${passkeyId}`, {
          body: { label },
          headers: tokenHeaders(token),
        }),
      );
    },
    async revokePasskey(userId: string, passkeyId: string, token: string) {
      return readPasskey(
        await http.send("POST", path`/users/${userId}/passkeys/${passkeyId}/revoke`, { headers: tokenHeaders(token) }),
      );
    },
  };
}
