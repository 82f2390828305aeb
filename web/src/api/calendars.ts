// Calendars, their events and the Google connection.
import {
  Calendar,
  CalendarAccess,
  CalendarEvent,
  GoogleCalendarEntry,
  type CalendarAccessInput,
  type CalendarEventInput,
  type CalendarEventPatch,
  type CalendarInput,
  type CalendarPatch,
  type GoogleAuthUrl,
  type GoogleConnection,
  type GoogleImportInput,
  type GoogleOAuthStatus,
  type RecurrenceEditScope,
} from "../contract/index.js";
import {
  arrayOf,
  type CoreHttp,
  dataOf,
  handChecked,
  hasTextFields,
  listOf,
  optionalTokenHeaders,
  path,
  type SessionTokenInput,
  tokenHeaders,
} from "./http.js";

export interface CalendarEventQuery {
  from?: string;
  to?: string;
  calendarId?: string;
  userId?: string;
  familyOnly?: boolean;
  dedupeRecurring?: boolean;
  limit?: number;
}

export interface GoogleConnectInput {
  code: string;
  redirectUri: string;
  state?: string;
}

const readCalendars = listOf(Calendar);
const readCalendar = dataOf(Calendar);
const readAccess = listOf(CalendarAccess);
const readEvents = listOf(CalendarEvent);
const readEvent = dataOf(CalendarEvent);
const readGoogleCalendars = arrayOf(GoogleCalendarEntry);
const readAuthUrl = handChecked<GoogleAuthUrl>(
  (data) => hasTextFields(data, ["authUrl", "state", "redirectUri"]),
  "TOVENA_GOOGLE_AUTH_URL_INVALID",
);
const readOAuthStatus = handChecked<GoogleOAuthStatus>(
  (data) => hasTextFields(data, ["status"]),
  "TOVENA_GOOGLE_OAUTH_STATUS_INVALID",
);
const readConnection = handChecked<GoogleConnection>(
  (data) => hasTextFields(data, ["accountId", "externalAccountId", "displayName"]),
  "TOVENA_GOOGLE_CONNECT_INVALID",
);

export function calendarsApi(http: CoreHttp) {
  return {
    async listCalendars() {
      return readCalendars(await http.send("GET", "/calendars"));
    },
    async getCalendar(calendarId: string) {
      return readCalendar(await http.send("GET", path`/calendars/${calendarId}`));
    },
    async createCalendar(input: CalendarInput, token: string) {
      return readCalendar(await http.send("POST", "/calendars", { body: input, headers: tokenHeaders(token) }));
    },
    async updateCalendar(calendarId: string, patch: CalendarPatch, token: string) {
      return readCalendar(
        await http.send("PATCH", path`/calendars/${calendarId}`, { body: patch, headers: tokenHeaders(token) }),
      );
    },
    async deleteCalendar(calendarId: string, token: string) {
      return readCalendar(await http.send("DELETE", path`/calendars/${calendarId}`, { headers: tokenHeaders(token) }));
    },
    /** The body is sent as given; the core takes the shape of a patch's access member. */
    async replaceCalendarAccess(calendarId: string, body: { access: CalendarAccessInput[] }, token: string) {
      return readAccess(
        await http.send("PUT", path`/calendars/${calendarId}/access`, { body, headers: tokenHeaders(token) }),
      );
    },
    async syncCalendar(calendarId: string, token: string) {
      return readCalendar(await http.send("POST", path`/calendars/${calendarId}/sync`, { headers: tokenHeaders(token) }));
    },
    async listCalendarEvents(query: CalendarEventQuery = {}) {
      return readEvents(
        await http.send("GET", "/calendar/events", {
          query: [
            ["from", query.from],
            ["to", query.to],
            ["calendarId", query.calendarId],
            ["userId", query.userId],
            ["familyOnly", query.familyOnly],
            ["dedupeRecurring", query.dedupeRecurring],
            ["limit", query.limit],
          ],
        }),
      );
    },
    async createCalendarEvent(input: CalendarEventInput, token?: SessionTokenInput) {
      return readEvent(
        await http.send("POST", "/calendar/events", { body: input, headers: optionalTokenHeaders(token) }),
      );
    },
    async updateCalendarEvent(eventId: string, patch: CalendarEventPatch, token?: SessionTokenInput) {
      return readEvent(
        await http.send("PATCH", path`/calendar/events/${eventId}`, { body: patch, headers: optionalTokenHeaders(token) }),
      );
    },
    async deleteCalendarEvent(eventId: string, recurrenceEditScope?: RecurrenceEditScope, token?: SessionTokenInput) {
      return readEvent(
        await http.send("DELETE", path`/calendar/events/${eventId}`, {
          query: [["recurrenceEditScope", recurrenceEditScope]],
          headers: optionalTokenHeaders(token),
        }),
      );
    },
    async googleCalendarAuthUrl(redirectUri: string, accountId: string | undefined, token: string) {
      return readAuthUrl(
        await http.send("GET", "/calendar/google/auth-url", {
          query: [
            ["redirectUri", redirectUri],
            ["accountId", accountId],
          ],
          headers: tokenHeaders(token),
        }),
      );
    },
    async googleCalendarOAuthStatus(state: string, token: string) {
      return readOAuthStatus(
        await http.send("GET", "/calendar/google/callback-status", { query: [["state", state]], headers: tokenHeaders(token) }),
      );
    },
    async connectGoogleCalendar(input: GoogleConnectInput, token: string): Promise<GoogleConnection> {
      const { accountId, externalAccountId, displayName } = readConnection(
        await http.send("POST", "/calendar/google/connect", { body: input, headers: tokenHeaders(token) }),
      );
      return { accountId, externalAccountId, displayName };
    },
    async listGoogleCalendars(accountId: string, token: string) {
      return readGoogleCalendars(
        await http.send("GET", path`/calendar/google/accounts/${accountId}/calendars`, { headers: tokenHeaders(token) }),
      );
    },
    async importGoogleCalendars(input: GoogleImportInput, token: string) {
      return readCalendars(
        await http.send("POST", "/calendar/google/import", { body: input, headers: tokenHeaders(token) }),
      );
    },
  };
}
