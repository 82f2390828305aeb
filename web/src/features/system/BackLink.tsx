import { ArrowLeft } from "lucide-react";
import { Link } from "react-router";

export function BackLink({ to, testId }: { to: string; testId?: string }) {
  return (
    <Link to={to} data-testid={testId} className="inline-flex items-center gap-2 font-semibold text-slate-600 hover:text-slate-900">
      <ArrowLeft aria-hidden="true" className="size-5" />
      Zurück
    </Link>
  );
}
