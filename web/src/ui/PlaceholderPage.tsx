import { Link } from "react-router";
import { Card } from "./Card";

/** Stands for a page that is not built yet, so its route already leads somewhere. */
export function PlaceholderPage({ title }: { title: string }) {
  return (
    <main className="mx-auto flex min-h-full max-w-3xl flex-col gap-4 p-6">
      <Card data-testid="placeholder-page" data-page={title}>
        <h1 className="text-2xl font-bold">{title}</h1>
        <Link to="/" className="mt-4 inline-block font-semibold text-blue-700">
          Zur Startseite
        </Link>
      </Card>
    </main>
  );
}
