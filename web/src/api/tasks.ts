// Tasks and task templates.
import {
  Task,
  TaskTemplate,
  type TaskInput,
  type TaskPatch,
  type TaskStatus,
  type TaskTemplateInput,
} from "../contract/index.js";
import { arrayOf, type CoreHttp, dataOf, optionalTokenHeaders, path, type SessionTokenInput, tokenHeaders } from "./http.js";

export interface TaskQuery {
  status?: TaskStatus;
  date?: string;
  assigneeId?: string;
  /** Sent as ISO 8601 text in UTC. */
  visibleAt?: Date | string;
}

const readTasks = arrayOf(Task);
const readTask = dataOf(Task);
const readTemplates = arrayOf(TaskTemplate);
const readTemplate = dataOf(TaskTemplate);

export function tasksApi(http: CoreHttp) {
  const taskAction = async (method: string, pathText: string, token: SessionTokenInput, body?: unknown) =>
    readTask(await http.send(method, pathText, { body, headers: optionalTokenHeaders(token) }));
  return {
    async listTasks(query: TaskQuery = {}) {
      return readTasks(
        await http.send("GET", "/tasks", {
          query: [
            ["status", query.status],
            ["date", query.date],
            ["assigneeId", query.assigneeId],
            ["visibleAt", query.visibleAt === undefined ? undefined : new Date(query.visibleAt)],
          ],
        }),
      );
    },
    async getTask(taskId: string) {
      return readTask(await http.send("GET", path`/tasks/${taskId}`));
    },
    createTask(input: TaskInput, token?: SessionTokenInput) {
      return taskAction("POST", "/tasks", token, input);
    },
    async updateTask(taskId: string, patch: TaskPatch, token: string) {
      return readTask(await http.send("PATCH", path`/tasks/${taskId}`, { body: patch, headers: tokenHeaders(token) }));
    },
    async deleteTask(taskId: string, token: string) {
      return readTask(await http.send("DELETE", path`/tasks/${taskId}`, { headers: tokenHeaders(token) }));
    },
    completeTask(taskId: string, token?: SessionTokenInput) {
      return taskAction("POST", path`/tasks/${taskId}/complete`, token);
    },
    reopenTaskCompletion(taskId: string, token?: SessionTokenInput) {
      return taskAction("DELETE", path`/tasks/${taskId}/complete`, token);
    },
    claimTask(taskId: string, token?: SessionTokenInput) {
      return taskAction("POST", path`/tasks/${taskId}/claim`, token);
    },
    /** Without a star count the body is an empty object. */
    verifyTask(taskId: string, stars?: number, token?: SessionTokenInput) {
      return taskAction("POST", path`/tasks/${taskId}/verify`, token, stars === undefined ? {} : { stars });
    },
    async listTaskTemplates(token: string) {
      return readTemplates(await http.send("GET", "/task-templates", { headers: tokenHeaders(token) }));
    },
    async createTaskTemplate(input: TaskTemplateInput, token: string) {
      return readTemplate(await http.send("POST", "/task-templates", { body: input, headers: tokenHeaders(token) }));
    },
    async updateTaskTemplate(templateId: string, input: TaskTemplateInput, token: string) {
      return readTemplate(
        await http.send("PATCH", path`/task-templates/${templateId}`, { body: input, headers: tokenHeaders(token) }),
      );
    },
  };
}
