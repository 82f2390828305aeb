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
import { arrayOf, type CoreHttp, dataOf, listOf, optionalTokenHeaders, path, type SessionTokenInput, tokenHeaders } from "./http.js";

const readSetupStatus = dataOf(SetupStatus);
const readSetupResult = dataOf(FamilySetupResult);
const readProfiles = listOf(Profile);
const readUsers = arrayOf(User);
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
