import { ShieldAlert } from "lucide-react";
import { Link, useLocation } from "react-router";
import { Card } from "../../ui/Card";
import { signInPathFor } from "./signInRedirect";

export interface AccessDeniedProps {
  offerLogin?: boolean;
  /**
   * Signs in where the user stands instead of leaving for the parent home:
   * the guard passes it while it keeps a page with unsaved input behind this card.
   */
  onSignIn?: () => void;
}

const ACTION = "inline-flex min-h-14 items-center justify-center rounded-xl px-5 font-semibold transition";

export function AccessDenied({ offerLogin = true, onSignIn }: AccessDeniedProps) {
  const location = useLocation();
  return (
    <main className="flex min-h-full items-center justify-center p-6">
      <Card className="flex max-w-lg flex-col items-center gap-4 text-center">
        <span className="flex size-16 items-center justify-center rounded-2xl bg-amber-100 text-amber-700">
          <ShieldAlert aria-hidden="true" className="size-8" />
        </span>
        <h1 data-testid="parent-access-denied" className="text-2xl font-bold">
          Zugriff verweigert
        </h1>
        <p className="text-slate-600">Diese Ansicht ist nur für berechtigte Elternteile zugänglich.</p>
        <div className="flex flex-wrap justify-center gap-3">
          <Link to="/" className={`${ACTION} bg-slate-200 text-slate-900 hover:bg-slate-300`}>
            Zur Startseite
          </Link>
          {offerLogin &&
            (onSignIn ? (
              <button
                type="button"
                data-testid="parent-access-denied-login-link"
                onClick={onSignIn}
                className={`${ACTION} bg-slate-900 text-white hover:bg-slate-800`}
              >
                Als Elternteil anmelden
              </button>
            ) : (
              <Link
                to={signInPathFor(location)}
                data-testid="parent-access-denied-login-link"
                className={`${ACTION} bg-slate-900 text-white hover:bg-slate-800`}
              >
                Als Elternteil anmelden
              </Link>
            ))}
        </div>
      </Card>
    </main>
  );
}
