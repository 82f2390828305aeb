// External connections: WebUntis, the library portal and the canteen.
import {
  Integration,
  IntegrationRemoval,
  IntegrationTestResult,
  PcaKantineClientId,
  type IntegrationInput,
  type IntegrationPatch,
} from "../contract/index.js";
import { type CoreHttp, dataOf, listOf, path, tokenHeaders } from "./http.js";

const readIntegrations = listOf(Integration);
const readIntegration = dataOf(Integration);
const readRemoval = dataOf(IntegrationRemoval);
const readTest = dataOf(IntegrationTestResult);
const readClientId = dataOf(PcaKantineClientId);

export function integrationsApi(http: CoreHttp) {
  return {
    async listIntegrations(token: string) {
      return readIntegrations(await http.send("GET", "/integrations", { headers: tokenHeaders(token) }));
    },
    async createIntegration(input: IntegrationInput, token: string) {
      return readIntegration(await http.send("POST", "/integrations", { body: input, headers: tokenHeaders(token) }));
    },
    async updateIntegration(integrationId: string, patch: IntegrationPatch, token: string) {
      return readIntegration(
        await http.send("PATCH", path`/integrations/${integrationId}`, { body: patch, headers: tokenHeaders(token) }),
      );
    },
    async deleteIntegration(integrationId: string, token: string) {
      return readRemoval(await http.send("DELETE", path`/integrations/${integrationId}`, { headers: tokenHeaders(token) }));
    },
    async testIntegration(integrationId: string, token: string) {
      return readTest(await http.send("POST", path`/integrations/${integrationId}/test`, { headers: tokenHeaders(token) }));
    },
    async resolvePcaKantineClientId(schoolNumber: string, token: string) {
      return readClientId(
        await http.send("POST", "/integrations/pca-kantine/client-id", {
          body: { schoolNumber },
          headers: tokenHeaders(token),
        }),
      );
    },
  };
}
