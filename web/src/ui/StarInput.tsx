import { Star } from "lucide-react";
import { cn } from "./cn";

export const MAX_STARS = 3;

export interface StarInputProps {
  value: number;
  onChange(value: number): void;
  disabled?: boolean;
  variant?: "cycle" | "picker";
}

/** Cycle: each press adds a star, after three it starts again at none. Picker: one button per count. */
export function StarInput({ value, onChange, disabled = false, variant = "cycle" }: StarInputProps) {
  if (variant === "picker") {
    return (
      <div data-testid="task-stars-input" className="flex gap-2">
        {Array.from({ length: MAX_STARS + 1 }, (_, count) => (
          <button
            key={count}
            type="button"
            disabled={disabled}
            aria-pressed={value === count}
            onClick={() => onChange(count)}
            className={cn(
              "min-h-14 min-w-14 rounded-xl border font-semibold disabled:opacity-50",
              value === count ? "border-amber-500 bg-amber-100 text-amber-900" : "border-slate-200 bg-white",
            )}
          >
            {count}
          </button>
        ))}
      </div>
    );
  }
  return (
    <button
      type="button"
      data-testid="task-stars-cycle-button"
      aria-label={`${value} von maximal ${MAX_STARS} Sternen ausgewählt`}
      disabled={disabled}
      onClick={() => onChange((value + 1) % (MAX_STARS + 1))}
      className="flex min-h-14 w-full items-center justify-center gap-3 rounded-xl border border-slate-200 bg-white disabled:opacity-50"
    >
      {Array.from({ length: MAX_STARS }, (_, index) => (
        <Star
          key={index}
          aria-hidden="true"
          className={cn("size-8", index < value ? "fill-amber-400 text-amber-500" : "text-slate-300")}
        />
      ))}
    </button>
  );
}
