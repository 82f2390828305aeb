// Placeholder, accent colour, anonymous notes and the height rule of a note board.
import type { NoteColor } from "../../../contract";
import type { WidgetSettingsFormProps } from "../../dashboard/widgetFramework";
import { ADJUST_HEIGHT_LABEL, draftFlag, SettingsCheckbox } from "../shared/SettingsCheckbox";
import { COLOUR_LOOKS, DEFAULT_PLACEHOLDER, NOTE_COLORS, PLACEHOLDER_MAX } from "./noteBoard";

export function NotesBoardSettingsForm({ draft, update }: WidgetSettingsFormProps) {
  const placeholder = typeof draft.placeholder === "string" ? draft.placeholder : DEFAULT_PLACEHOLDER;
  const accent = typeof draft.accent === "string" && draft.accent in COLOUR_LOOKS ? (draft.accent as NoteColor) : "YELLOW";
  return (
    <div className="flex flex-col gap-4">
      <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
        Platzhalter
        <input
          data-testid="widget-setting-note-placeholder"
          maxLength={PLACEHOLDER_MAX}
          value={placeholder}
          onChange={(event) => update({ placeholder: event.target.value })}
          className="min-h-11 rounded-xl border border-slate-300 px-3"
        />
      </label>
      <label className="flex flex-col gap-1 text-sm font-medium text-slate-700">
        Akzent
        <select
          data-testid="widget-setting-note-accent"
          value={accent}
          onChange={(event) => update({ accent: event.target.value })}
          className="min-h-11 rounded-xl border border-slate-300 px-3"
        >
          {NOTE_COLORS.map((colour) => (
            <option key={colour} value={colour}>
              {COLOUR_LOOKS[colour].label}
            </option>
          ))}
        </select>
      </label>
      <SettingsCheckbox
        testId="widget-setting-note-allow-anonymous"
        label="Anonyme Notizen erlauben"
        checked={draftFlag(draft, "allowAnonymous", false)}
        onChange={(allowAnonymous) => update({ allowAnonymous })}
      />
      <SettingsCheckbox
        testId="widget-setting-adjust-height"
        label={ADJUST_HEIGHT_LABEL}
        checked={draftFlag(draft, "adjustHeight", false)}
        onChange={(adjustHeight) => update({ adjustHeight })}
      />
    </div>
  );
}
