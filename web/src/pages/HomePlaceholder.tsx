import { useQuery } from "@tanstack/react-query";
import { currentCoreClient } from "../app/runtimeValues";
import { PlaceholderPage } from "./PlaceholderPage";

/**
 * Stands for the kiosk home until it is built. It already reads the family
 * dashboard, so the home screen follows the event stream's refreshes.
 */
export function HomePlaceholder() {
  useQuery({ queryKey: ["dashboard", "family"], queryFn: () => currentCoreClient().familyDashboard() });
  return <PlaceholderPage title="Startseite" />;
}
