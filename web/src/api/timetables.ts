// Timetables: versions, entries, suspensions, CSV import and export.
import {
  EffectiveTimetable,
  Timetable,
  TimetableCsvPreview,
  TimetableDetail,
  TimetableEntry,
  TimetableSuggestions,
  TimetableSummary,
  TimetableSuspension,
  TimetableVersion,
  type TimetableCsvImportInput,
  type TimetableEntryInput,
  type TimetableEntryPatch,
  type TimetableInput,
  type TimetablePatch,
  type TimetableSuspensionInput,
  type TimetableVersionCopyInput,
  type TimetableVersionPatch,
} from "../contract/index.js";
import {
  type CoreHttp,
  dataOf,
  listOf,
  optionalTokenHeaders,
  path,
  type SessionTokenInput,
  tokenHeaders,
} from "./http.js";

const readSummaries = listOf(TimetableSummary);
const readSuggestions = dataOf(TimetableSuggestions);
const readDetail = dataOf(TimetableDetail);
const readTimetable = dataOf(Timetable);
const readVersions = listOf(TimetableVersion);
const readVersion = dataOf(TimetableVersion);
const readEntry = dataOf(TimetableEntry);
const readEffective = dataOf(EffectiveTimetable);
const readSuspension = dataOf(TimetableSuspension);
const readSuspensions = listOf(TimetableSuspension);
const readPreview = dataOf(TimetableCsvPreview);

export function timetablesApi(http: CoreHttp) {
  const withToken = (token: string, body?: unknown) => ({ body, headers: tokenHeaders(token) });
  const withOptionalToken = (token: SessionTokenInput, body?: unknown) => ({ body, headers: optionalTokenHeaders(token) });
  return {
    async listTimetables(userId: string, date?: string) {
      return readSummaries(
        await http.send("GET", "/timetables", {
          query: [
            ["userId", userId],
            ["date", date],
          ],
        }),
      );
    },
    /** Takes the token only in its record form. */
    async getTimetableSuggestions(session?: { sessionToken?: string | null }) {
      return readSuggestions(await http.send("GET", "/timetables/suggestions", withOptionalToken(session)));
    },
    async createTimetable(input: TimetableInput, token: string) {
      return readDetail(await http.send("POST", "/timetables", withToken(token, input)));
    },
    async getTimetable(timetableId: string, date?: string, token?: SessionTokenInput) {
      return readDetail(
        await http.send("GET", path`/timetables/${timetableId}`, { query: [["date", date]], ...withOptionalToken(token) }),
      );
    },
    async updateTimetable(timetableId: string, patch: TimetablePatch, token: string) {
      return readTimetable(await http.send("PATCH", path`/timetables/${timetableId}`, withToken(token, patch)));
    },
    async deleteTimetable(timetableId: string, token: string): Promise<void> {
      await http.send("DELETE", path`/timetables/${timetableId}`, withToken(token));
    },
    async listTimetableVersions(timetableId: string, token?: SessionTokenInput) {
      return readVersions(await http.send("GET", path`/timetables/${timetableId}/versions`, withOptionalToken(token)));
    },
    async createTimetableVersion(timetableId: string, validFrom: string, token: string) {
      return readVersion(
        await http.send("POST", path`/timetables/${timetableId}/versions`, withToken(token, { validFrom })),
      );
    },
    async updateTimetableVersion(timetableId: string, versionId: string, patch: TimetableVersionPatch, token: string) {
      return readVersion(
        await http.send("PATCH", path`/timetables/${timetableId}/versions/${versionId}`, withToken(token, patch)),
      );
    },
    async copyTimetableVersion(timetableId: string, input: TimetableVersionCopyInput, token: string) {
      return readVersion(
        await http.send("POST", path`/timetables/${timetableId}/versions/copy`, withToken(token, input)),
      );
    },
    async createTimetableEntry(versionId: string, input: TimetableEntryInput, token?: SessionTokenInput) {
      return readEntry(
        await http.send("POST", path`/timetable-versions/${versionId}/entries`, withOptionalToken(token, input)),
      );
    },
    async updateTimetableEntry(entryId: string, patch: TimetableEntryPatch, token?: SessionTokenInput) {
      return readEntry(await http.send("PATCH", path`/timetable-entries/${entryId}`, withOptionalToken(token, patch)));
    },
    async deleteTimetableEntry(entryId: string, token?: SessionTokenInput) {
      return readEntry(await http.send("DELETE", path`/timetable-entries/${entryId}`, withOptionalToken(token)));
    },
    async getUserTimetable(userId: string, date?: string, token?: SessionTokenInput) {
      return readEffective(
        await http.send("GET", path`/users/${userId}/timetable`, { query: [["date", date]], ...withOptionalToken(token) }),
      );
    },
    async createTimetableSuspension(timetableId: string, input: TimetableSuspensionInput, token: string) {
      return readSuspension(
        await http.send("POST", path`/timetables/${timetableId}/suspensions`, withToken(token, input)),
      );
    },
    async listTimetableSuspensions(timetableId: string, token?: SessionTokenInput) {
      return readSuspensions(
        await http.send("GET", path`/timetables/${timetableId}/suspensions`, withOptionalToken(token)),
      );
    },
    async previewTimetableCsv(csv: string, token: string) {
      return readPreview(await http.send("POST", "/timetables/csv/preview", withToken(token, { csv })));
    },
    async importTimetableCsv(input: TimetableCsvImportInput, token: string) {
      return readDetail(await http.send("POST", "/timetables/csv/import", withToken(token, input)));
    },
    /** The CSV text; only the session token header is sent. */
    async exportTimetableCsv(timetableId: string, versionId: string | undefined, token: string) {
      const response = await http.sendRaw(path`/timetables/${timetableId}/export.csv`, tokenHeaders(token), [
        ["versionId", versionId],
      ]);
      return response.text();
    },
  };
}
