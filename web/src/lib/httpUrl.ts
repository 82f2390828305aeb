// Addresses that come from outside (the core, an outside service behind it)
// end up in image sources and map layers. Only plain web addresses are used:
// a javascript:, data: or file: address is dropped.

/** The address when it is an absolute http(s) address, else null. */
export function httpUrlOrNull(address: string | null | undefined): string | null {
  if (!address) return null;
  try {
    const { protocol } = new URL(address);
    return protocol === "http:" || protocol === "https:" ? address : null;
  } catch {
    return null;
  }
}

/**
 * A tile address template such as "https://tile.example/{z}/{x}/{y}.png":
 * its placeholders are not part of the address, so they are filled in
 * before the check.
 */
export function httpTemplateOrNull(template: string | null | undefined): string | null {
  if (!template) return null;
  return httpUrlOrNull(template.replace(/\{[a-z]+\}/gi, "0")) === null ? null : template;
}
