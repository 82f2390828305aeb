import { cn } from "../../ui/cn";
import { sameColor } from "./appearance";

export interface ColorChoiceProps {
  heading: string;
  swatches: readonly string[];
  /** The colour shown as chosen (the stored one, or the default when none is stored). */
  shown: string;
  onChange(color: string): void;
}

/** A row of swatches plus the native colour input, under one heading. */
export function ColorChoice({ heading, swatches, shown, onChange }: ColorChoiceProps) {
  return (
    <fieldset className="flex flex-col gap-2">
      <legend className="mb-2 font-semibold">{heading}</legend>
      <div className="flex flex-wrap items-center gap-2">
        {swatches.map((color) => {
          const chosen = sameColor(shown, color);
          return (
            <button
              key={color}
              type="button"
              aria-label={`${heading} ${color}`}
              aria-pressed={chosen}
              onClick={() => onChange(color)}
              style={{ backgroundColor: color }}
              className={cn(
                "size-11 rounded-full border border-slate-300",
                chosen && "ring-4 ring-slate-900 ring-offset-2",
              )}
            />
          );
        })}
        <input
          type="color"
          aria-label={heading}
          value={shown.toLowerCase()}
          onChange={(event) => onChange(event.target.value)}
          className="h-11 w-16 cursor-pointer rounded-lg border border-slate-300 bg-white"
        />
      </div>
    </fieldset>
  );
}
