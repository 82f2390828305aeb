// JSON lines on standard output, the form the supervisor keeps with its own
// time, severity and message.
export type Severity = "debug" | "info" | "warn" | "error";

export function log(severity: Severity, message: string, fields: Record<string, unknown> = {}): void {
  process.stdout.write(
    JSON.stringify({ timestamp: new Date().toISOString(), level: severity, msg: message, ...fields }) + "\n",
  );
}
