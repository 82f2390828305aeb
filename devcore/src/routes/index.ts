// Every endpoint of the API under /api/v1, one module per resource.
import type { App } from "../app.ts";
import type { Router } from "../http/router.ts";
import { registerAuthRoutes } from "./auth.ts";
import { registerBackupRoutes } from "./backups.ts";
import { registerCalendarRoutes } from "./calendars.ts";
import { registerDashboardRoutes } from "./dashboards.ts";
import { registerGoogleRoutes } from "./google.ts";
import { registerIntegrationRoutes } from "./integrations.ts";
import { registerLogRoutes } from "./logs.ts";
import { registerNoteRoutes } from "./notes.ts";
import { registerPeopleRoutes } from "./people.ts";
import { registerRoutineRoutes } from "./routines.ts";
import { registerSystemRoutes } from "./system.ts";
import { registerTaskRoutes } from "./tasks.ts";
import { registerTimetableRoutes } from "./timetables.ts";
import { registerUpdateRoutes } from "./updates.ts";
import { registerVisionRoutes } from "./vision.ts";
import { registerWeatherRoutes } from "./weather.ts";

export function registerApiRoutes(router: Router, app: App): void {
  registerSystemRoutes(router, app);
  registerPeopleRoutes(router, app);
  registerAuthRoutes(router, app);
  registerLogRoutes(router, app);
  registerVisionRoutes(router, app);
  registerDashboardRoutes(router, app);
  registerNoteRoutes(router, app);
  registerWeatherRoutes(router, app);
  registerIntegrationRoutes(router, app);
  registerCalendarRoutes(router, app);
  registerGoogleRoutes(router, app);
  registerBackupRoutes(router, app);
  registerUpdateRoutes(router, app);
  registerTaskRoutes(router, app);
  registerRoutineRoutes(router, app);
  registerTimetableRoutes(router, app);
}
