// Which pages may talk to the stand-in core from a browser or web view.
// One list, extended here: an entry is an exact origin, or an origin whose
// port is "*".
export const ALLOWED_ORIGINS: readonly string[] = [
  "http://localhost:*",
  "http://127.0.0.1:*",
  // The kiosk shell's own app scheme.
  "tovena://localhost",
];

function matches(pattern: string, origin: string): boolean {
  if (!pattern.endsWith(":*")) return pattern === origin;
  const prefix = pattern.slice(0, -1);
  return origin.startsWith(prefix) && /^\d{1,5}$/.test(origin.slice(prefix.length));
}

export function isAllowedOrigin(origin: string, extra: readonly string[] = []): boolean {
  return [...ALLOWED_ORIGINS, ...extra].some((pattern) => matches(pattern, origin));
}

const LOOPBACK_HOSTS = new Set(["127.0.0.1", "localhost", "[::1]"]);

/**
 * The core listens on the loopback address only; a Host header naming any
 * other name means a page reached it through a rebound DNS name.
 */
export function isLoopbackHost(host: string | undefined): boolean {
  if (host === undefined) return true;
  const name = host.replace(/:\d{1,5}$/, "").toLowerCase();
  return LOOPBACK_HOSTS.has(name);
}
