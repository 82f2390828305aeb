import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";

export function TasksTodaySettingsForm({ draft, update }: WidgetSettingsFormProps) {
  return (
    <SettingsCheckbox
      testId="widget-setting-show-completed"
      label="Erledigte anzeigen"
      checked={draftFlag(draft, "showCompleted", true)}
      onChange={(showCompleted) => update({ showCompleted })}
    />
  );
}
