import type { HTMLAttributes } from "react";
import { cn } from "./cn";

export function Card({ className, ...rest }: HTMLAttributes<HTMLElement>) {
  return <section className={cn("rounded-3xl border border-slate-200 bg-white p-6 text-slate-900 shadow-sm", className)} {...rest} />;
}
