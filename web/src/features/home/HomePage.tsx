import { useQuery } from "@tanstack/react-query";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { queryKeys } from "../../api/queryKeys";
import { PlaceholderPage } from "../../ui/PlaceholderPage";

/**
 * Stands for the kiosk home until it is built. It already reads the family
 * dashboard, so the home screen follows the event stream's refreshes.
 */
export function HomePage() {
  useQuery({ queryKey: queryKeys.familyDashboard(), queryFn: () => currentCoreClient().familyDashboard() });
  return <PlaceholderPage title="Startseite" />;
}
