import { ArrowLeft } from "lucide-react";
import type { ReactNode } from "react";
import { Link } from "react-router";
import { cn } from "./cn";

/** The frame of a parent-area page: wide enough for lists, clear of the account badge at the top right. */
export function AdminPage({ children, className }: { children: ReactNode; className?: string }) {
  return <main className={cn("mx-auto flex min-h-screen max-w-5xl flex-col gap-5 px-6 pt-24 pb-10", className)}>{children}</main>;
}

/** The way back out of a parent-area page; every such page has exactly one. */
export function BackLink({ to }: { to: string }) {
  return (
    <Link
      to={to}
      data-testid="parent-back-button"
      className="inline-flex min-h-12 w-fit items-center gap-2 rounded-xl px-3 font-semibold text-slate-700 hover:bg-slate-100"
    >
      <ArrowLeft aria-hidden="true" className="size-5" />
      Zurück
    </Link>
  );
}

export interface AdminPageHeaderProps {
  backTo: string;
  /** The small heading above the title. */
  eyebrow?: string;
  title: string;
  action?: ReactNode;
}

export function AdminPageHeader({ backTo, eyebrow, title, action }: AdminPageHeaderProps) {
  return (
    <header className="flex flex-col gap-3">
      <BackLink to={backTo} />
      <div className="flex flex-wrap items-end justify-between gap-4">
        <div>
          {eyebrow && <p className="text-sm font-semibold tracking-wide text-slate-500 uppercase">{eyebrow}</p>}
          <h1 className="text-3xl font-bold text-slate-900">{title}</h1>
        </div>
        {action}
      </div>
    </header>
  );
}

/** A red line under a form or list; nothing when there is no message. */
export function FormError({ message, testId }: { message: string | null | undefined; testId?: string }) {
  if (!message) return null;
  return (
    <p role="alert" data-testid={testId} className="font-semibold text-red-700">
      {message}
    </p>
  );
}
