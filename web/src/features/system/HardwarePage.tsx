// Camera, vision service, display agent and presence, polled while shown.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Camera } from "lucide-react";
import { queryKeys } from "../../api/queryKeys";
import type { VisionSettingsPatch, VisionStatus } from "../../contract";
import { useGuardedMutation } from "../../lib/useGuardedMutation";
import { currentCoreClient } from "../../runtime/runtimeValues";
import { useSessionStore } from "../../session/sessionStore";
import { RecordStatus } from "../../ui/LoadedRecord";
import { recordState } from "../../ui/recordState";
import { BackLink } from "./BackLink";
import { formatLocalDateTime, localTime, motionAreaText } from "./format";
import { InfoRows, SmallButton, SystemCard } from "./SystemCard";

const STATUS_POLL_MS = 1000;

type SwitchKey = "visionEnabled" | "motionEnabled" | "wakeOnMotion" | "faceRecognitionEnabled" | "autoProfileEnabled";
const SWITCHES: Array<[SwitchKey, string]> = [
  ["visionEnabled", "Kamera/Vision"],
  ["motionEnabled", "Bewegung erkennen"],
  ["wakeOnMotion", "Display wecken"],
  ["faceRecognitionEnabled", "Gesichtserkennung"],
  ["autoProfileEnabled", "Auto-Profil"],
];

const yesNo = (value: boolean | undefined) => (value ? "Ja" : "Nein");
const connected = (value: boolean | undefined) => (value ? "Verbunden" : "Nicht verbunden");

export function HardwarePage() {
  const token = useSessionStore((state) => state.sessionToken);
  const queryClient = useQueryClient();
  // Polled only while the page is mounted: the query has no observer once it is left.
  const status = useQuery({
    queryKey: queryKeys.visionStatus(),
    queryFn: () => currentCoreClient().getVisionStatus(token ?? ""),
    enabled: Boolean(token),
    refetchInterval: STATUS_POLL_MS,
  });
  const change = useGuardedMutation({
    mutationFn: (patch: VisionSettingsPatch) => currentCoreClient().updateVisionSettings(patch, token ?? ""),
    itemKey: (patch) => Object.keys(patch).join(","),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: queryKeys.visionStatus() }),
  });
  const s: VisionStatus | undefined = status.data;
  // The switches write at once: until the stored values have arrived they show on, as the core's defaults, but take no tap.
  const stored = recordState(status);
  return (
    <main className="mx-auto flex max-w-6xl flex-col gap-6 px-6 pt-4 pb-6">
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div className="flex flex-col gap-1">
          <BackLink to="/parents" />
          <h1 className="text-3xl font-bold">Hardware</h1>
        </div>
        <SmallButton onClick={() => void status.refetch()}>Aktualisieren</SmallButton>
      </header>
      <div className="grid gap-6 lg:grid-cols-2">
        <SystemCard title="Kamera" testId="hardware-camera-card" action={<Camera aria-hidden="true" className="size-5 text-slate-500" />}>
          <InfoRows
            rows={[
              ["Vision Service", connected(s?.visionService.connected)],
              ["Vision Status", s?.visionService.status ?? "UNKNOWN"],
              ["Modus", s?.visionService.mode ?? "OFF"],
              ["Kamera", connected(s?.camera.connected)],
              ["Kamera-ID", s?.camera.selectedCameraId || "Auto"],
            ]}
          />
        </SystemCard>
        <SystemCard title="Presence" testId="hardware-presence-card">
          <RecordStatus state={stored} texts={{ loading: "Einstellungen werden geladen…", failed: "Einstellungen konnten nicht geladen werden.", testId: "hardware-settings" }} />
          <div className="flex flex-col gap-2">
            {SWITCHES.map(([key, label]) => (
              <label key={key} className="flex items-center justify-between gap-4 rounded-xl bg-slate-50 px-4 py-3 font-semibold">
                {label}
                <input
                  type="checkbox"
                  className="size-6"
                  data-testid={`hardware-switch-${key}`}
                  // The stored value: a click shows its effect when the next status arrives.
                  checked={s ? s.settings[key] : true}
                  disabled={stored.status !== "loaded"}
                  onChange={(event) => change.mutate({ [key]: event.target.checked } as VisionSettingsPatch)}
                />
              </label>
            ))}
          </div>
        </SystemCard>
        <SystemCard title="Display Agent" testId="hardware-display-card">
          <InfoRows
            rows={[
              ["Agent", s?.display.agentAvailable ? "Verfügbar" : "Nicht verfügbar"],
              ["Wake", yesNo(s?.display.capabilities.canWake)],
              ["Helligkeit", yesNo(s?.display.capabilities.canControlBrightness)],
            ]}
          />
        </SystemCard>
        <SystemCard title="Zustand" testId="hardware-state-card">
          <InfoRows
            rows={[
              ["Presence", s?.presence.state ?? "AWAKE"],
              ["Motion", s?.presence.motionActive ? "Aktiv" : "Ruhig"],
              ["Motion Fläche", motionAreaText(s?.presence.lastMotionArea)],
              ["Letzte Motion", s?.presence.lastMotionAt ? localTime(s.presence.lastMotionAt) : "Nie"],
              ["Letzte Aktion", s?.presence.lastAction ?? "none"],
              ["Vision zuletzt", s?.visionService.lastSeenAt ? formatLocalDateTime(s.visionService.lastSeenAt) : "Nie"],
            ]}
          />
        </SystemCard>
      </div>
    </main>
  );
}
