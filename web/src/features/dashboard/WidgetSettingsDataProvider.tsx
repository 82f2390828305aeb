import type { ReactNode } from "react";
import { WidgetSettingsDataContext, type WidgetSettingsData } from "./widgetFramework";

/** Hands the settings forms of the open settings dialog the lists they choose from. */
export function WidgetSettingsDataProvider({ value, children }: { value: WidgetSettingsData; children: ReactNode }) {
  return <WidgetSettingsDataContext.Provider value={value}>{children}</WidgetSettingsDataContext.Provider>;
}
