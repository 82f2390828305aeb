import { Suspense } from "react";
import { useLocation } from "react-router";
import { AdminPage, BackLink } from "../../ui/AdminPage";
import { Card } from "../../ui/Card";
import { registryEntryForPath } from "./integrationRegistry";

/** Picks the form page of the connection type named by the path; the form itself loads on first use. */
export function IntegrationFormRoute() {
  const { pathname } = useLocation();
  const entry = registryEntryForPath(pathname);
  if (!entry) {
    return (
      <AdminPage className="max-w-3xl">
        <BackLink to="/parents/integrations" />
        <Card data-testid="integration-unknown-type">Unbekannter Verbindungstyp.</Card>
      </AdminPage>
    );
  }
  const { FormPage } = entry;
  return (
    <Suspense
      fallback={
        <AdminPage className="max-w-3xl">
          <p className="text-slate-500">Formular wird geladen.</p>
        </AdminPage>
      }
    >
      <FormPage />
    </Suspense>
  );
}
