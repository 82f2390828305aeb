// Ids inside a drawn avatar. The illustration library names its groups with
// fixed ids ("Avataaar", "Body", ...) that repeat with every avatar on a page,
// and its masks with generated ids. Fixed ids are dropped; generated ones get
// the view's prefix, reduced to characters that are safe inside url(#…).

/** Letters, digits, "_" and "-" only. */
export function safeIdPart(text: string): string {
  return text.replace(/[^A-Za-z0-9_-]/g, "-");
}

/** React's generated ids look like "_r_1f_" (or with an identifier prefix before the "r"). */
const GENERATED_ID = /^_[A-Za-z0-9]*[rR]_[A-Za-z0-9]+_$/;

export function isGeneratedId(id: string): boolean {
  return GENERATED_ID.test(id);
}

const REFERENCE_ATTRIBUTES = ["mask", "filter", "clip-path", "fill", "stroke"];

/** Rewrites one SVG subtree in place; safe to run again on the same nodes. */
export function rewriteAvatarIds(root: Element, prefix: string): void {
  const safePrefix = safeIdPart(prefix);
  const renamed = (id: string) => `${safePrefix}-${safeIdPart(id)}`;
  for (const element of Array.from(root.querySelectorAll("[id]"))) {
    const id = element.getAttribute("id") ?? "";
    if (id.startsWith(`${safePrefix}-`)) continue;
    if (isGeneratedId(id)) element.setAttribute("id", renamed(id));
    else element.removeAttribute("id");
  }
  for (const element of Array.from(root.querySelectorAll("*"))) {
    for (const name of REFERENCE_ATTRIBUTES) {
      const value = element.getAttribute(name);
      const match = value?.match(/^url\(#(.+)\)$/);
      if (match && isGeneratedId(match[1])) element.setAttribute(name, `url(#${renamed(match[1])})`);
    }
    for (const name of ["href", "xlink:href"]) {
      const value = element.getAttribute(name);
      if (value?.startsWith("#") && isGeneratedId(value.slice(1))) element.setAttribute(name, `#${renamed(value.slice(1))}`);
    }
  }
}
