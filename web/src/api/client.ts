// The one client object through which the web UI reads and changes family
// data. It knows nothing of pages, caching or sessions: callers hand it the
// session token where a method needs one.
import { authApi } from "./auth.js";
import { calendarsApi } from "./calendars.js";
import { dashboardsApi } from "./dashboards.js";
import { footballApi } from "./football.js";
import { CoreHttp, type CoreClientOptions } from "./http.js";
import { integrationsApi } from "./integrations.js";
import { notesApi } from "./notes.js";
import { peopleApi } from "./people.js";
import { routinesApi } from "./routines.js";
import { systemApi } from "./system.js";
import { tasksApi } from "./tasks.js";
import { timetablesApi } from "./timetables.js";
import { visionApi } from "./vision.js";
import { weatherApi } from "./weather.js";

/** Plain HTTP to the loopback address on the web UI's own port, not the supervisor's default. */
export const DEFAULT_CORE_BASE_URL = "http://127.0.0.1:4317/api/v1";

export function createCoreClient(options: CoreClientOptions = { baseUrl: DEFAULT_CORE_BASE_URL }) {
  const http = new CoreHttp(options);
  return {
    baseUrl: http.baseUrl,
    ...systemApi(http),
    ...peopleApi(http),
    ...authApi(http),
    ...visionApi(http),
    ...dashboardsApi(http),
    ...notesApi(http),
    ...weatherApi(http),
    ...footballApi(http),
    ...integrationsApi(http),
    ...calendarsApi(http),
    ...tasksApi(http),
    ...routinesApi(http),
    ...timetablesApi(http),
  };
}

export type CoreClient = ReturnType<typeof createCoreClient>;
