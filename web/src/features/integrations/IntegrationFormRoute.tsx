import { Suspense } from "react";
import { useLocation } from "react-router";
import { ParentPage } from "../parent/ParentPage";
import { ParentBackLink } from "../parent/ParentBackLink";
import { Card } from "../../ui/Card";
import { registryEntryForPath } from "./integrationRegistry";

/**
 * Picks the form page of the connection type named by the path; the form
 * itself loads on first use. Each address is a form of its own: going from
 * one connection's page to another's starts a fresh draft, so nothing typed
 * for the first can be saved onto the second.
 */
export function IntegrationFormRoute() {
  const { pathname } = useLocation();
  const entry = registryEntryForPath(pathname);
  if (!entry) {
    return (
      <ParentPage wide={false} className="max-w-3xl">
        <ParentBackLink to="/parents/integrations" />
        <Card data-testid="integration-unknown-type">Unbekannter Verbindungstyp.</Card>
      </ParentPage>
    );
  }
  const { FormPage } = entry;
  return (
    <Suspense
      fallback={
        <ParentPage wide={false} className="max-w-3xl">
          <p className="text-slate-500">Formular wird geladen.</p>
        </ParentPage>
      }
    >
      <FormPage key={pathname} />
    </Suspense>
  );
}
