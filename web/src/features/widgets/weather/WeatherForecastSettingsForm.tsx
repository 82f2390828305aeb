import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";

/** Stands in until this widget's settings form is built: the dialog shows only the title. */
export function WeatherForecastSettingsForm(props: WidgetSettingsFormProps) {
  void props;
  return null;
}
