// Lists and numbers of settings drafts (chosen cards, chosen connections, day counts).

export function idList(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : [];
}

/** Adds or removes one id, keeping the order in which ids were chosen. */
export function toggleId(ids: readonly string[], id: string, on: boolean): string[] {
  if (on) return ids.includes(id) ? [...ids] : [...ids, id];
  return ids.filter((candidate) => candidate !== id);
}

/**
 * What a number field shows: the draft's number, the default when absent,
 * and nothing while the field is cleared (kept as NaN, which validation refuses).
 */
export function numberField(value: unknown, fallback: number): number | "" {
  if (value === undefined) return fallback;
  return typeof value === "number" && Number.isFinite(value) ? value : "";
}
