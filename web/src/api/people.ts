// Family set-up, profiles and people.
import {
  FamilySetupResult,
  Profile,
  SetupStatus,
  User,
  type CreateUserInput,
  type FamilySetupInput,
  type UpdateUserInput,
  type UserPinInput,
  type UserPresentationInput,
} from "../contract/index.js";
import { arrayOf, type CoreHttp, dataOf, isObjectValue, listOf, optionalTokenHeaders, path, type SessionTokenInput, tokenHeaders } from "./http.js";

const readSetupStatus = dataOf(SetupStatus);
const readSetupResult = dataOf(FamilySetupResult);
const readProfiles = listOf(Profile);
const readUsers = arrayOf(User);

/**
 * The profile cards of the kiosk home, read one by one: a profile whose
 * avatar the contract refuses is shown with the fallback avatar, and a
 * profile that fails otherwise is left out, so one bad record never hides
 * every card. The envelope itself is checked as usual.
 */
export function readProfileCards(body: unknown): Profile[] {
  const items = isObjectValue(body) && Array.isArray(body.data) ? body.data : null;
  if (!items) return readProfiles(body);
  return items.flatMap((item: unknown) => {
    const parsed = Profile.safeParse(item);
    if (parsed.success) return [parsed.data];
    const withoutAvatar = isObjectValue(item) ? Profile.safeParse({ ...item, avatar: null }) : parsed;
    return withoutAvatar.success ? [withoutAvatar.data] : [];
  });
}
const readUser = dataOf(User);

export function peopleApi(http: CoreHttp) {
  return {
    async setupStatus() {
      return readSetupStatus(await http.send("GET", "/setup/status"));
    },
    async createFamilySetup(input: FamilySetupInput) {
      return readSetupResult(await http.send("POST", "/setup/family", { body: input }));
    },
    async listProfiles() {
      return readProfiles(await http.send("GET", "/profiles"));
    },
    async listProfileCards() {
      return readProfileCards(await http.send("GET", "/profiles"));
    },
    async listUsers(token: string) {
      return readUsers(await http.send("GET", "/users", { headers: tokenHeaders(token) }));
    },
    async createUser(input: CreateUserInput, token: string) {
      return readUser(await http.send("POST", "/users", { body: input, headers: tokenHeaders(token) }));
    },
    async updateUser(userId: string, input: UpdateUserInput, token: string) {
      return readUser(await http.send("PATCH", path`/users/${userId}`, { body: input, headers: tokenHeaders(token) }));
    },
    async updateUserPresentation(userId: string, input: UserPresentationInput, token?: SessionTokenInput) {
      return readUser(
        await http.send("PATCH", path`/users/${userId}/presentation`, { body: input, headers: optionalTokenHeaders(token) }),
      );
    },
    async updateUserPin(userId: string, input: UserPinInput, token?: SessionTokenInput) {
      return readUser(
        await http.send("PATCH", path`/users/${userId}/pin`, { body: input, headers: optionalTokenHeaders(token) }),
      );
    },
    async deleteUser(userId: string, token: string) {
      return readUser(await http.send("DELETE", path`/users/${userId}`, { headers: tokenHeaders(token) }));
    },
  };
}
