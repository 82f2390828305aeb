// The contract between the web UI and the core: every record that crosses
// the core's HTTP API, checked on arrival.
export * from "./enums.js";
export * from "./primitives.js";
export * from "./envelopes.js";
export * from "./people.js";
export * from "./calendars.js";
export * from "./tasks.js";
export * from "./timetables.js";
export * from "./integrations.js";
export * from "./identity.js";
export * from "./system.js";
export * from "./widget-settings.js";
export * from "./widget-data.js";
export * from "./dashboards.js";
export * from "./events.js";
