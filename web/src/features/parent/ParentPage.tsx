import type { ReactNode } from "react";
import { cn } from "../../ui/cn";

/** The column every parent-area page stands in. */
export function ParentPage({ children, className, wide = true }: { children: ReactNode; className?: string; wide?: boolean }) {
  return (
    <main className={cn("mx-auto flex min-h-full flex-col gap-6 px-6 pt-4 pb-10", wide ? "max-w-6xl" : "max-w-2xl", className)}>
      {children}
    </main>
  );
}
