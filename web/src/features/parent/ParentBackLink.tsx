import { ArrowLeft } from "lucide-react";
import { Link } from "react-router";

/** The "Zurück" link of the parent area's pages. */
export function ParentBackLink({ to }: { to: string }) {
  return (
    <Link
      to={to}
      data-testid="parent-back-button"
      className="inline-flex min-h-12 items-center gap-2 rounded-xl px-3 font-semibold text-slate-700 hover:bg-slate-100"
    >
      <ArrowLeft aria-hidden="true" className="size-5" />
      Zurück
    </Link>
  );
}
