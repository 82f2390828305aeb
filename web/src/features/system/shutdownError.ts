// The shutdown's error, in words a parent understands.
const KNOWN: Array<[code: string, text: string]> = [
  ["RUNTIME_SUPERVISOR_NOT_AVAILABLE", "Die Anwendung läuft nicht unter dem Supervisor."],
  ["RUNTIME_SHUTDOWN_PIN_INVALID", "PIN falsch."],
  ["RUNTIME_SHUTDOWN_PERMISSION_REQUIRED", "Dieses Elternkonto darf die Anwendung nicht beenden."],
];

export function shutdownErrorText(message: string): string {
  return KNOWN.find(([code]) => message.includes(code))?.[1] ?? message;
}
