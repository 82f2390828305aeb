// The appearance of one person: avatar, theme, accent and background colour,
// in one accordion. Shared by the person editor and the profile page; it
// hands every change up as the whole new value, and the caller saves.
import type { ReactNode } from "react";
import { Accordion, type AccordionItem } from "../../ui/Accordion";
import { Button } from "../../ui/Button";
import {
  ACCENT_SWATCHES,
  BACKGROUND_SWATCHES,
  DEFAULT_ACCENT,
  DEFAULT_BACKGROUND,
  THEME_CHOICES,
  type AppearanceValue,
} from "./appearance";
import { AvatarPanel } from "./AvatarPanel";
import { ColorChoice } from "./ColorChoice";

export interface PresentationEditorProps {
  displayName: string;
  value: AppearanceValue;
  onChange(value: AppearanceValue): void;
  showPresentation?: boolean;
  accessCredentials?: ReactNode;
}

function DashboardDesign({ value, onChange }: Pick<PresentationEditorProps, "value" | "onChange">) {
  return (
    <div className="flex flex-col gap-6">
      <fieldset className="flex flex-col gap-2">
        <legend className="mb-2 font-semibold">Theme</legend>
        <div className="flex flex-wrap gap-2">
          {THEME_CHOICES.map((choice) => (
            <Button
              key={choice.value}
              variant={value.theme === choice.value ? "primary" : "secondary"}
              aria-label={`Theme ${choice.value}`}
              aria-pressed={value.theme === choice.value}
              onClick={() => onChange({ ...value, theme: choice.value })}
            >
              {choice.label}
            </Button>
          ))}
        </div>
      </fieldset>
      <ColorChoice
        heading="Akzentfarbe"
        swatches={ACCENT_SWATCHES}
        shown={value.color ?? DEFAULT_ACCENT}
        onChange={(color) => onChange({ ...value, color })}
      />
      <ColorChoice
        heading="Hintergrundfarbe"
        swatches={BACKGROUND_SWATCHES}
        shown={value.backgroundColor ?? DEFAULT_BACKGROUND}
        onChange={(backgroundColor) => onChange({ ...value, backgroundColor })}
      />
    </div>
  );
}

export function PresentationEditor({ displayName, value, onChange, showPresentation = true, accessCredentials }: PresentationEditorProps) {
  const items: AccordionItem[] = [];
  if (showPresentation) {
    items.push({ id: "avatar", title: "Avatar", content: <AvatarPanel displayName={displayName} value={value} onChange={onChange} /> });
    items.push({ id: "design", title: "Dashboard Design", content: <DashboardDesign value={value} onChange={onChange} /> });
  }
  if (accessCredentials) items.push({ id: "access", title: "Zugangsdaten", content: accessCredentials });
  return (
    <section aria-label="Darstellung">
      <Accordion items={items} itemClassName="scroll-mt-4" />
    </section>
  );
}
