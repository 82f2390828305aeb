// Random ids for the page. The web view's crypto facility gives version-4
// UUIDs; where it is missing the id falls back to a prefix and the clock, so
// nothing that needs an id fails on such a page.
export function randomId(fallbackPrefix: string, now: () => number = Date.now): string {
  const source = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  if (typeof source?.randomUUID === "function") return source.randomUUID();
  return `${fallbackPrefix}${now()}`;
}
