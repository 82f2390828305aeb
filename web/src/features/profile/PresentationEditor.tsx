// A person's appearance: the avatar built from the editor's choices (or a
// random one), the theme, the accent colour and the page background. The
// avatar is always stored as a code.
import { Shuffle } from "lucide-react";
import type { ReactNode } from "react";
import type { Theme } from "../../contract";
import { Button } from "../../ui/Button";
import { avatarCodeOf, EDITOR_CHOICES, resolveAvatar, type AvatarFeature } from "../avatar/avatarCode";
import { AvatarView } from "../avatar/AvatarView";
import { randomAvatar } from "../avatar/randomAvatar";

export interface PresentationDraft {
  avatar: string | null;
  color: string | null;
  theme: Theme;
  backgroundColor: string | null;
}

const FEATURE_LABELS: Array<[AvatarFeature, string]> = [
  ["topType", "Frisur"],
  ["hairColor", "Haarfarbe"],
  ["skinColor", "Hautfarbe"],
  ["eyeType", "Augen"],
  ["mouthType", "Mund"],
  ["clotheType", "Kleidung"],
  ["clotheColor", "Kleidungsfarbe"],
  ["accessoriesType", "Brille"],
  ["backdropType", "Hintergrund"],
  ["backdropColor", "Hintergrundfarbe"],
];

const THEMES: Array<[Theme, string]> = [
  ["SYSTEM", "System"],
  ["LIGHT", "Hell"],
  ["DARK", "Dunkel"],
];

export interface PresentationEditorProps {
  displayName: string;
  draft: PresentationDraft;
  onChange(patch: Partial<PresentationDraft>): void;
  showPresentation: boolean;
  accessCredentials?: ReactNode;
}

export function PresentationEditor({ displayName, draft, onChange, showPresentation, accessCredentials }: PresentationEditorProps) {
  const options = resolveAvatar(draft.avatar);
  const choose = (feature: AvatarFeature, value: string) => onChange({ avatar: avatarCodeOf({ ...options, [feature]: value }) });
  const shuffle = () => onChange({ avatar: avatarCodeOf(randomAvatar(EDITOR_CHOICES)) });
  const select = "rounded-xl border border-slate-300 bg-white px-3 py-2 text-slate-900";

  return (
    <div className="flex flex-col gap-6">
      {showPresentation && (
        <div className="grid gap-6 md:grid-cols-[12rem_1fr]">
          <div className="flex flex-col items-center gap-3">
            <div className="size-40" data-testid="presentation-avatar-preview">
              <AvatarView value={draft.avatar} uid={`editor-${displayName}`} />
            </div>
            <Button variant="secondary" onClick={shuffle} data-testid="presentation-avatar-random">
              <Shuffle aria-hidden="true" className="size-5" />
              Zufall
            </Button>
          </div>
          <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
            {FEATURE_LABELS.map(([feature, label]) => (
              <label key={feature} className="flex flex-col gap-1 text-sm font-semibold">
                {label}
                <select value={options[feature]} onChange={(event) => choose(feature, event.target.value)} className={select}>
                  {!(EDITOR_CHOICES[feature] ?? []).includes(options[feature]) && <option value={options[feature]}>{options[feature]}</option>}
                  {(EDITOR_CHOICES[feature] ?? []).map((value) => (
                    <option key={value} value={value}>
                      {value}
                    </option>
                  ))}
                </select>
              </label>
            ))}
            <label className="flex flex-col gap-1 text-sm font-semibold">
              Darstellung
              <select value={draft.theme} onChange={(event) => onChange({ theme: event.target.value as Theme })} className={select}>
                {THEMES.map(([value, label]) => (
                  <option key={value} value={value}>
                    {label}
                  </option>
                ))}
              </select>
            </label>
            <label className="flex items-center justify-between gap-2 text-sm font-semibold">
              Akzentfarbe
              <input type="color" value={draft.color ?? "#0f172a"} onChange={(event) => onChange({ color: event.target.value })} className="h-10 w-16" />
            </label>
            <label className="flex items-center justify-between gap-2 text-sm font-semibold">
              Hintergrundfarbe
              <input
                type="color"
                value={draft.backgroundColor ?? "#f8fafc"}
                onChange={(event) => onChange({ backgroundColor: event.target.value })}
                className="h-10 w-16"
              />
            </label>
          </div>
        </div>
      )}
      {accessCredentials}
    </div>
  );
}
