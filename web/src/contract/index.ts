// The contract between the web UI and the core: every record that crosses
// the core's HTTP API, checked on arrival.
export * from "./enums";
export * from "./primitives";
export * from "./envelopes";
export * from "./people";
export * from "./calendars";
export * from "./tasks";
export * from "./timetables";
export * from "./integrations";
export * from "./identity";
export * from "./system";
export * from "./widget-settings";
export * from "./widget-data";
export * from "./dashboards";
