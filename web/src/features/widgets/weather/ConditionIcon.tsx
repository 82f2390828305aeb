import { Cloud, CloudFog, CloudLightning, CloudRain, CloudSnow, CloudSun, Sun, type LucideIcon } from "lucide-react";
import { conditionIconKind, type ConditionIconKind } from "./weatherFormat";

const ICONS: Record<ConditionIconKind, LucideIcon> = {
  "cloud-lightning": CloudLightning,
  "cloud-snow": CloudSnow,
  "cloud-rain": CloudRain,
  "cloud-fog": CloudFog,
  sun: Sun,
  "cloud-sun": CloudSun,
  cloud: Cloud,
};

export function ConditionIcon({ conditionKey, size = 20, className }: { conditionKey: string; size?: number; className?: string }) {
  const kind = conditionIconKind(conditionKey);
  const Icon = ICONS[kind];
  return <Icon size={size} className={className} aria-hidden="true" data-icon={kind} />;
}
