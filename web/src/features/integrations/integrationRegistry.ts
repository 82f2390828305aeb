// The three kinds of external connection and where their form pages live.
// The form pages load on first use; the route's type segment is the last
// segment of the route base, so PCA Kantine is "pca-kantine" in routes and
// "pca_kantine" as a type.
import { BookOpen, CalendarRange, Utensils, type LucideIcon } from "lucide-react";
import type { ComponentType } from "react";
import type { IntegrationType } from "../../contract";
import { lazyNamed } from "../../lib/lazyNamed";

export interface ConnectionFormProps {
  /** The connection to edit; falls back to the route's id, none for a new one. */
  integrationId?: string;
}

export interface IntegrationRegistryEntry {
  type: IntegrationType;
  label: string;
  description: string;
  icon: LucideIcon;
  routeBase: string;
  FormPage: ComponentType<ConnectionFormProps>;
}

export const integrationRegistry: readonly IntegrationRegistryEntry[] = [
  {
    type: "webuntis",
    label: "WebUntis",
    description: "Stundenplan-Zugang für WebUntis-Schulen",
    icon: CalendarRange,
    routeBase: "/parents/integrations/webuntis",
    FormPage: lazyNamed(() => import("./WebuntisConnectionForm"), "WebuntisConnectionForm"),
  },
  {
    type: "lmscloud",
    label: "LMSCloud",
    description: "Bücherei-Ausweise für Ausleihen und Rückgabedaten",
    icon: BookOpen,
    routeBase: "/parents/integrations/lmscloud",
    FormPage: lazyNamed(() => import("./LmscloudConnectionForm"), "LmscloudConnectionForm"),
  },
  {
    type: "pca_kantine",
    label: "PCA Kantine",
    description: "Kantinenkonto für bestellte Mahlzeiten",
    icon: Utensils,
    routeBase: "/parents/integrations/pca-kantine",
    FormPage: lazyNamed(() => import("./PcaKantineConnectionForm"), "PcaKantineConnectionForm"),
  },
];

/** The entry of a type; an unknown type is shown as the first entry. */
export function registryEntryOf(type: string): IntegrationRegistryEntry {
  return integrationRegistry.find((entry) => entry.type === type) ?? integrationRegistry[0];
}

/** The entry whose route base followed by "/" begins the path, if any. */
export function registryEntryForPath(pathname: string): IntegrationRegistryEntry | undefined {
  return integrationRegistry.find((entry) => pathname.startsWith(`${entry.routeBase}/`));
}

export function editPath(entry: IntegrationRegistryEntry, integrationId: string): string {
  return `${entry.routeBase}/${encodeURIComponent(integrationId)}/edit`;
}
