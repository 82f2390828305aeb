// The way into the parent area for somebody without the right session: the
// parent home's sign-in, carrying the page to return to. Only targets inside
// the kiosk's own pages are followed, so a crafted link cannot send a parent
// who just signed in anywhere else.

const PARENT_HOME = "/parents";
const ALLOWED_PREFIXES = ["/profile/", "/parent/", "/parents/"];

/** The decoded `redirect` value as a target, or undefined when it is missing or not allowed. */
export function safeRedirectTarget(value: string | null | undefined): string | undefined {
  if (!value) return undefined;
  if (value === PARENT_HOME || value.startsWith(`${PARENT_HOME}?`)) return undefined;
  if (value === "/" || ALLOWED_PREFIXES.some((prefix) => value.startsWith(prefix))) return value;
  return undefined;
}

/** The parent home with the given place (path, query and fragment) as its redirect. */
export function signInPathFor(place: { pathname: string; search?: string; hash?: string }): string {
  const here = `${place.pathname}${place.search ?? ""}${place.hash ?? ""}`;
  return `${PARENT_HOME}?redirect=${encodeURIComponent(here)}`;
}

/** The path part of a target, for looking up the rights it asks for. */
export function targetPath(target: string): string {
  return target.split(/[?#]/, 1)[0];
}
