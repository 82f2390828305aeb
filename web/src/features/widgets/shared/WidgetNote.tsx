// The one-line texts a widget shows instead of its content.
import type { ReactNode } from "react";
import { cn } from "../../../ui/cn";

export function WidgetNote({ children, tone = "muted", testId }: { children: ReactNode; tone?: "muted" | "amber" | "red"; testId?: string }) {
  return (
    <p
      data-testid={testId}
      className={cn(
        "text-sm",
        tone === "muted" && "text-slate-500",
        tone === "amber" && "text-amber-700",
        tone === "red" && "text-red-600",
      )}
    >
      {children}
    </p>
  );
}
