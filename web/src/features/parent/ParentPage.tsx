import type { ReactNode } from "react";
import { cn } from "../../ui/cn";

/**
 * The frame of a parent-area page. Its top stays clear of the account badge,
 * which floats over the upper right corner of every signed-in page.
 */
export function ParentPage({ children, className, wide = true }: { children: ReactNode; className?: string; wide?: boolean }) {
  return (
    <main className={cn("mx-auto flex min-h-screen flex-col gap-6 px-6 pt-28 pb-10", wide ? "max-w-6xl" : "max-w-2xl", className)}>
      {children}
    </main>
  );
}
