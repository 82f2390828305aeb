// Widget bodies and settings forms under test: a widget record that passes
// the contract, and the providers a body or form finds on a dashboard.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { Widget, type WeatherLocation } from "../../../contract";
import { sampleWidget, type SampleWidgetType } from "../../../contract/testing/samples";
import { WidgetSettingsDataContext, type WidgetSettingsData } from "../../dashboard/widgetFramework";

/** A widget of the type, checked by the contract so its defaults are filled in. */
export function widgetOf(type: SampleWidgetType, settings: object = {}, renderData?: unknown, extra: object = {}): Widget {
  const base = sampleWidget(type, settings);
  return Widget.parse({ ...base, ...(renderData === undefined ? {} : { renderData }), ...extra });
}

export function renderWithProviders(ui: ReactNode, options: { locations?: WeatherLocation[] } = {}) {
  // No retries: a failure shows at once instead of after the app's back-off.
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: 10_000 } } });
  const settingsData: WidgetSettingsData = { locations: options.locations ?? [], calendars: [], timetables: [], users: [] };
  // As a wrapper, so that a rerender keeps the providers.
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>
      <WidgetSettingsDataContext.Provider value={settingsData}>{children}</WidgetSettingsDataContext.Provider>
    </QueryClientProvider>
  );
  const result = render(ui, { wrapper });
  return { ...result, queryClient };
}
