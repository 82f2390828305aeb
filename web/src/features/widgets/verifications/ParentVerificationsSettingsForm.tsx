import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { ADJUST_HEIGHT_LABEL, draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";

export function ParentVerificationsSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  return (
    <SettingsCheckbox
      testId="widget-setting-adjust-height"
      label={ADJUST_HEIGHT_LABEL}
      checked={draftFlag(draft, "adjustHeight", true)}
      onChange={(adjustHeight) => update({ adjustHeight })}
    />
  );
}
