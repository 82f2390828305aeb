// Reading the settings draft, a plain object: a value of the wrong kind
// counts as absent and the setting's default applies.
import type { WidgetSettingsDraft } from "../../dashboard/widgetFramework";

export const draftNumber = (draft: WidgetSettingsDraft, key: string, fallback: number): number =>
  typeof draft[key] === "number" ? (draft[key] as number) : fallback;

export const draftBoolean = (draft: WidgetSettingsDraft, key: string, fallback: boolean): boolean =>
  typeof draft[key] === "boolean" ? (draft[key] as boolean) : fallback;

export const draftText = (draft: WidgetSettingsDraft, key: string): string | null =>
  typeof draft[key] === "string" ? (draft[key] as string) : null;

export function draftList<T>(draft: WidgetSettingsDraft, key: string, fallback: readonly T[]): T[] {
  return Array.isArray(draft[key]) ? [...(draft[key] as T[])] : [...fallback];
}
