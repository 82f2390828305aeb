// The 16 widget types the UI knows: where each stands in the catalogue, its
// icon, its lazily loaded body and settings form, and whether its height
// follows its content. Bodies load on first use, so the first screen needs
// only this table.
import type { LucideIcon } from "lucide-react";
import {
  BookOpen,
  CalendarClock,
  CalendarDays,
  CalendarRange,
  CloudRain,
  CloudSun,
  ListChecks,
  ShieldCheck,
  SquareCheckBig,
  Star,
  StickyNote,
  Sun,
  Table2,
  Trophy,
  Umbrella,
  Utensils,
} from "lucide-react";
import type { ComponentType } from "react";
import type { DashboardScope, Widget, WidgetCatalogEntry, WidgetType } from "../../contract";
import { lazyNamed } from "../../lib/lazyNamed";
import { normalizeWidgetSettings, validateWidgetSettings } from "./settingsValidation";
import type { WidgetBodyProps, WidgetSettingsData, WidgetSettingsDraft, WidgetSettingsFormProps } from "./widgetFramework";
import { widgetBodyModules, widgetSettingsModules, type WidgetModule } from "./widgetModules";

export const WIDGET_CATEGORIES = ["Heute", "Eltern", "Mitteilungen", "Planung", "Info"] as const;
export type WidgetCategory = (typeof WIDGET_CATEGORIES)[number];

/** How a widget's height is decided: always by content, never, or by `adjustHeight` with a default. */
type HeightRule = "always" | "never" | { adjustHeight: boolean };

export interface WidgetDefinition {
  type: WidgetType;
  category: WidgetCategory;
  order: number;
  icon: LucideIcon;
  Component: ComponentType<WidgetBodyProps>;
  loadingLabel: string;
  SettingsComponent: ComponentType<WidgetSettingsFormProps>;
  validateSettingsDraft(title: string, draft: WidgetSettingsDraft, data: WidgetSettingsData | null): string | null;
  normalizeSettingsDraft?(draft: WidgetSettingsDraft, data: WidgetSettingsData | null): WidgetSettingsDraft;
  isAutoHeight(widget: Pick<Widget, "settings">): boolean;
}

/** A module that lacks its export fails with this text; the card's boundary shows its own message. */
function lazyFromModule<Props extends object>(module: WidgetModule): ComponentType<Props> {
  return lazyNamed<Props, Record<string, unknown>>(async () => {
    const loaded = await module.load();
    if (!(module.exportName in loaded)) throw new Error(`Widget export ${module.exportName} not found`);
    return loaded;
  }, module.exportName);
}

function heightRule(rule: HeightRule) {
  return (widget: Pick<Widget, "settings">) => {
    if (rule === "always") return true;
    if (rule === "never") return false;
    const value = (widget.settings as Record<string, unknown> | null | undefined)?.adjustHeight;
    return typeof value === "boolean" ? value : rule.adjustHeight;
  };
}

const ROWS: Array<[WidgetType, WidgetCategory, number, LucideIcon, string, HeightRule]> = [
  ["tasks.today", "Heute", 10, SquareCheckBig, "Aufgaben werden geladen.", "always"],
  ["routines.today", "Heute", 20, ListChecks, "Routinen werden geladen.", "always"],
  ["stars.summary", "Heute", 30, Star, "Sterne werden geladen.", { adjustHeight: false }],
  ["parent.verifications", "Eltern", 10, ShieldCheck, "Bestätigungen werden geladen.", { adjustHeight: true }],
  ["notes.board", "Mitteilungen", 10, StickyNote, "Notizen werden geladen.", { adjustHeight: false }],
  ["calendar.agenda", "Planung", 10, CalendarClock, "Kalender wird geladen.", { adjustHeight: false }],
  ["calendar.view", "Planung", 20, CalendarDays, "Kalenderansicht wird geladen.", { adjustHeight: false }],
  ["timetable.view", "Planung", 30, Table2, "Stundenplan wird geladen.", "never"],
  ["timetable.webuntis", "Planung", 35, CalendarRange, "Stundenplan wird geladen.", { adjustHeight: false }],
  ["library.loans", "Planung", 36, BookOpen, "Büchereiausleihen werden geladen.", { adjustHeight: true }],
  ["canteen.pca", "Planung", 37, Utensils, "PCA-Kantinenbuchungen werden geladen.", { adjustHeight: true }],
  ["weather.today-hourly", "Info", 10, Sun, "Wetter wird geladen.", "never"],
  ["weather.multi-day", "Info", 20, CloudSun, "Wettervorschau wird geladen.", "never"],
  ["weather.daily-advice", "Info", 30, Umbrella, "Tageshinweise werden geladen.", "never"],
  ["weather.rain-radar", "Info", 40, CloudRain, "Regenradar wird geladen.", "never"],
  ["football.matches", "Info", 50, Trophy, "Fussball wird geladen.", { adjustHeight: false }],
];

const DEFINITIONS: ReadonlyMap<string, WidgetDefinition> = new Map(
  ROWS.map(([type, category, order, icon, loadingLabel, rule]) => [
    type,
    {
      type,
      category,
      order,
      icon,
      loadingLabel,
      Component: lazyFromModule<WidgetBodyProps>(widgetBodyModules[type]),
      SettingsComponent: lazyFromModule<WidgetSettingsFormProps>(widgetSettingsModules[type]),
      validateSettingsDraft: (title, draft, data) => validateWidgetSettings(type, title, draft, data),
      normalizeSettingsDraft: type === "timetable.view" ? (draft, data) => normalizeWidgetSettings(type, draft, data) : undefined,
      isAutoHeight: heightRule(rule),
    },
  ]),
);

export function allWidgetDefinitions(): WidgetDefinition[] {
  return [...DEFINITIONS.values()];
}

export function widgetDefinition(type: string): WidgetDefinition | undefined {
  return DEFINITIONS.get(type);
}

export function widgetIcon(type: string): LucideIcon {
  return DEFINITIONS.get(type)?.icon ?? CloudSun;
}

export function isAutoHeightWidget(widget: Pick<Widget, "settings"> & { widgetType: string }): boolean {
  return DEFINITIONS.get(widget.widgetType)?.isAutoHeight(widget) ?? false;
}

export function validateWidgetDraft(widgetType: string, title: string, draft: WidgetSettingsDraft, data: WidgetSettingsData | null) {
  return validateWidgetSettings(widgetType, title, draft, data);
}

export function normalizeWidgetDraft(widgetType: string, draft: WidgetSettingsDraft, data: WidgetSettingsData | null) {
  return DEFINITIONS.get(widgetType)?.normalizeSettingsDraft?.(draft, data) ?? draft;
}

export interface CatalogCategory {
  category: WidgetCategory;
  entries: WidgetCatalogEntry[];
}

/** Catalogue entries offered for a scope, grouped in the fixed category order. */
export function groupCatalog(entries: readonly WidgetCatalogEntry[], scope: DashboardScope, mayAddParentWidgets: boolean): CatalogCategory[] {
  const kept = entries.filter(
    (entry) =>
      entry.supportedScopes.includes(scope.type) && (entry.widgetType !== "parent.verifications" || mayAddParentWidgets),
  );
  const byCategory = new Map<WidgetCategory, WidgetCatalogEntry[]>();
  for (const definition of [...DEFINITIONS.values()].sort((a, b) => a.order - b.order)) {
    const entry = kept.find((candidate) => candidate.widgetType === definition.type);
    if (!entry) continue;
    byCategory.set(definition.category, [...(byCategory.get(definition.category) ?? []), entry]);
  }
  return WIDGET_CATEGORIES.filter((category) => byCategory.has(category)).map((category) => ({
    category,
    entries: byCategory.get(category) ?? [],
  }));
}
