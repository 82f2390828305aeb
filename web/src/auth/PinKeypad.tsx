import { useEffect, useRef, useState } from "react";
import { cn } from "../ui/cn";

export const PIN_MAX_DIGITS = 8;
const PRESS_HIGHLIGHT_MS = 140;
const DIGIT_ROWS = [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"]] as const;

export interface PinKeypadProps {
  value: string;
  onDigit(digit: string): void;
  onClear(): void;
  disabled?: boolean;
}

/** The only way to enter a PIN: there is no text field. */
export function PinKeypad({ value, onDigit, onClear, disabled = false }: PinKeypadProps) {
  const [pressed, setPressed] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current !== null) clearTimeout(timer.current);
  }, []);

  const press = (key: string, action: () => void) => {
    setPressed(key);
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => setPressed(null), PRESS_HIGHLIGHT_MS);
    action();
  };

  const full = value.length >= PIN_MAX_DIGITS;
  const keyClass = (key: string) =>
    cn(
      "min-h-14 rounded-xl border border-slate-200 bg-white text-xl font-semibold transition disabled:opacity-40",
      pressed === key && "bg-slate-200",
    );
  const digitKey = (digit: string) => (
    <button
      key={digit}
      type="button"
      data-testid={`parent-pin-key-${digit}`}
      disabled={disabled || full}
      onClick={() => press(digit, () => onDigit(digit))}
      className={keyClass(digit)}
    >
      {digit}
    </button>
  );

  return (
    <div data-testid="parent-pin-keypad" className="flex flex-col gap-3">
      <div
        data-testid="parent-pin-mask"
        className="flex min-h-12 items-center justify-center rounded-xl bg-slate-100 text-2xl tracking-[0.5em]"
      >
        {"*".repeat(value.length)}
      </div>
      <span className="sr-only" aria-live="polite">{`PIN, ${value.length} Ziffern eingegeben`}</span>
      <div className="grid grid-cols-3 gap-2">
        {DIGIT_ROWS.flat().map(digitKey)}
        <button
          type="button"
          data-testid="parent-pin-clear"
          disabled={disabled || value.length === 0}
          onClick={() => press("clear", onClear)}
          className={cn(keyClass("clear"), "text-base")}
        >
          Löschen
        </button>
        {digitKey("0")}
        <span data-testid="parent-pin-keypad-spacer" aria-hidden="true" />
      </div>
    </div>
  );
}
