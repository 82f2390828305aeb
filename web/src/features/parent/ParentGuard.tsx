import { Outlet } from "react-router";
import { isParentSession, useSessionStore } from "../../session/sessionStore";
import { Card } from "../../ui/Card";

/**
 * The parent area's gate. Until the route permissions are in place it admits
 * only a parent session and refuses everybody else (it fails closed).
 */
export function ParentGuard() {
  const admitted = useSessionStore(isParentSession);
  if (admitted) return <Outlet />;
  return (
    <main className="flex min-h-screen items-center justify-center p-6">
      <Card className="max-w-md text-center">
        <h1 data-testid="parent-access-denied" className="text-2xl font-bold">
          Zugriff verweigert
        </h1>
        <p className="mt-2 text-slate-600">Diese Ansicht ist nur für berechtigte Elternteile zugänglich.</p>
      </Card>
    </main>
  );
}
