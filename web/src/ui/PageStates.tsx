import { Link } from "react-router";
import { Card } from "./Card";

/** What stands in a page's place while its code loads. */
export function PageLoading() {
  return (
    <main className="flex min-h-full items-center justify-center p-6" aria-busy="true">
      <p className="text-slate-500">Wird geladen…</p>
    </main>
  );
}

/** What stands in a page's place when it failed to load or to draw. */
export function PageError() {
  return (
    <main className="mx-auto flex min-h-full max-w-3xl flex-col gap-4 p-6">
      <Card data-testid="page-error" role="alert">
        <h1 className="text-2xl font-bold">Seite konnte nicht geladen werden.</h1>
        <Link to="/" className="mt-4 inline-block font-semibold text-blue-700">
          Zur Startseite
        </Link>
      </Card>
    </main>
  );
}
