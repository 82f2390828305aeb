// The avatar part of the appearance editor: a preview on the chosen
// background, "Zufall", and one picker per offered feature. Every choice is
// stored as a code, also when the person had a preset before.
import { Shuffle } from "lucide-react";
import { Button } from "../../ui/Button";
import { cn } from "../../ui/cn";
import { avatarCodeOf, EDITOR_CHOICES, resolveAvatar } from "../avatar/avatarCode";
import { AvatarView } from "../avatar/AvatarView";
import { randomAvatar } from "../avatar/randomAvatar";
import { AVATAR_PICKERS, DEFAULT_BACKGROUND, optionLabel, swatchColor, type AppearanceValue, type AvatarPickerField } from "./appearance";

export interface AvatarPanelProps {
  displayName: string;
  value: AppearanceValue;
  onChange(value: AppearanceValue): void;
}

export function AvatarPanel({ displayName, value, onChange }: AvatarPanelProps) {
  const options = resolveAvatar(value.avatar);
  const choose = (field: AvatarPickerField, choice: string) => onChange({ ...value, avatar: avatarCodeOf({ ...options, [field]: choice }) });
  const shuffle = () => onChange({ ...value, avatar: avatarCodeOf(randomAvatar(EDITOR_CHOICES)) });

  return (
    <div className="grid grid-cols-1 gap-6 lg:grid-cols-[18rem_1fr]">
      <div
        data-testid="presentation-preview"
        style={{ backgroundColor: value.backgroundColor ?? DEFAULT_BACKGROUND }}
        className="flex flex-col items-center gap-3 self-start rounded-2xl border border-slate-200 p-5"
      >
        <div className="size-40">
          <AvatarView value={value.avatar} uid="presentation-preview" />
        </div>
        <p className="text-xs font-semibold tracking-wide text-slate-500 uppercase">Vorschau</p>
        <p className="text-lg font-bold">{`Hallo, ${displayName.trim() || "Profil"}`}</p>
        <Button variant="secondary" data-testid="presentation-random-button" onClick={shuffle}>
          <Shuffle aria-hidden="true" className="size-5" />
          Zufall
        </Button>
      </div>
      <div className="flex flex-col gap-5">
        {AVATAR_PICKERS.map(({ field, heading, kind }) => (
          <fieldset key={field} className="flex flex-col gap-2">
            <legend className="mb-1 font-semibold">{heading}</legend>
            <div className="flex flex-wrap gap-2">
              {(EDITOR_CHOICES[field] ?? []).map((choice) => {
                const chosen = options[field] === choice;
                return kind === "swatch" ? (
                  <button
                    key={choice}
                    type="button"
                    aria-label={`${heading} ${choice}`}
                    aria-pressed={chosen}
                    onClick={() => choose(field, choice)}
                    style={{ backgroundColor: swatchColor(choice) }}
                    className={cn("size-10 rounded-full border border-slate-300", chosen && "ring-4 ring-slate-900 ring-offset-2")}
                  />
                ) : (
                  <button
                    key={choice}
                    type="button"
                    aria-label={`${heading} ${choice}`}
                    aria-pressed={chosen}
                    onClick={() => choose(field, choice)}
                    className={cn(
                      "min-h-10 rounded-xl px-3 text-sm font-semibold",
                      chosen ? "bg-slate-900 text-white" : "bg-slate-100 text-slate-800 hover:bg-slate-200",
                    )}
                  >
                    {optionLabel(choice)}
                  </button>
                );
              })}
            </div>
          </fieldset>
        ))}
      </div>
    </div>
  );
}
