// Routine instances and routine templates.
import { RoutineInstance, RoutineTemplate, type RoutineTemplateInput } from "../contract/index.js";
import { arrayOf, type CoreHttp, dataOf, optionalTokenHeaders, path, type SessionTokenInput, tokenHeaders } from "./http.js";

export interface RoutineQuery {
  date?: string;
  assigneeId?: string;
}

const readRoutines = arrayOf(RoutineInstance);
const readRoutine = dataOf(RoutineInstance);
const readTemplates = arrayOf(RoutineTemplate);
const readTemplate = dataOf(RoutineTemplate);

export function routinesApi(http: CoreHttp) {
  const templateCall = async (method: string, pathText: string, token: string, body?: unknown) =>
    readTemplate(await http.send(method, pathText, { body, headers: tokenHeaders(token) }));
  return {
    async listRoutines(query: RoutineQuery = {}) {
      return readRoutines(
        await http.send("GET", "/routines", {
          query: [
            ["date", query.date],
            ["assigneeId", query.assigneeId],
          ],
        }),
      );
    },
    async completeRoutineStep(routineId: string, stepId: string, token?: SessionTokenInput) {
      return readRoutine(
        await http.send("POST", path`/routines/${routineId}/steps/${stepId}/complete`, {
          headers: optionalTokenHeaders(token),
        }),
      );
    },
    async reopenRoutineStep(routineId: string, stepId: string, token?: SessionTokenInput) {
      return readRoutine(
        await http.send("DELETE", path`/routines/${routineId}/steps/${stepId}/complete`, {
          headers: optionalTokenHeaders(token),
        }),
      );
    },
    /** `userId` names the person who verifies. */
    async verifyRoutine(routineId: string, userId: string, token: string) {
      return readRoutine(
        await http.send("POST", path`/routines/${routineId}/verify`, { body: { userId }, headers: tokenHeaders(token) }),
      );
    },
    async listRoutineTemplates(token: string) {
      return readTemplates(await http.send("GET", "/routine-templates", { headers: tokenHeaders(token) }));
    },
    getRoutineTemplate(templateId: string, token: string) {
      return templateCall("GET", path`/routine-templates/${templateId}`, token);
    },
    createRoutineTemplate(input: RoutineTemplateInput, token: string) {
      return templateCall("POST", "/routine-templates", token, input);
    },
    updateRoutineTemplate(templateId: string, input: RoutineTemplateInput, token: string) {
      return templateCall("PATCH", path`/routine-templates/${templateId}`, token, input);
    },
    deleteRoutineTemplate(templateId: string, token: string) {
      return templateCall("DELETE", path`/routine-templates/${templateId}`, token);
    },
  };
}
