// What counts as a change in the timetable editor: rows, entries, "Gültig bis"
// and the name ("Gültig ab" is not part of it).
import { entriesToSave, wireForm, type Draft } from "./timetableDraft";

export function editorSnapshot(draft: Draft, validTo: string, name: string): string {
  return JSON.stringify({
    rows: draft.rows.map(({ type, periodNumber, startTime, endTime, position }) => ({ type, periodNumber, startTime, endTime, position })),
    entries: entriesToSave({ rows: draft.rows, entries: draft.entries.filter((entry) => !entry.clientId.startsWith("empty-")) })
      .filter((entry) => !entry.clientId.startsWith("empty-"))
      .map(wireForm),
    validTo,
    name: name.trim(),
  });
}
