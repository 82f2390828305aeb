// The floating toolbar at the top right: the system state with its panel,
// and the sign-in state (badge, admin button, log-out) or "Anmelden".
import { CircleCheck, LogIn, LogOut, ShieldCheck, Wifi, WifiOff, X } from "lucide-react";
import { useState } from "react";
import { AdminAreaButton } from "../../auth/AdminAreaButton";
import { useAuth } from "../../auth/authService";
import { useNavDockStore } from "../../auth/navDockStore";
import type { User } from "../../contract";
import { Button } from "../../ui/Button";
import { cn } from "../../ui/cn";
import { FRAME_PILL, FrameBarItem } from "../../ui/PageFrame";
import { connectivityText, isOnline, mayOpenAdmin, statusRows, type HealthState } from "./homeTexts";

function StatusPanel({ health, onClose }: { health: HealthState; onClose(): void }) {
  return (
    <div
      data-testid="home-status-panel"
      className="absolute top-full right-0 mt-2 w-80 rounded-2xl border border-slate-200 bg-white p-4 shadow-xl"
    >
      <div className="mb-3 flex items-start justify-between gap-2">
        <div>
          <p className="font-semibold">Systemzustand</p>
          <p className="text-sm text-slate-500">{connectivityText(health)}</p>
        </div>
        <button type="button" aria-label="Status schliessen" onClick={onClose} className="rounded-full p-1 text-slate-500 hover:bg-slate-100">
          <X aria-hidden="true" className="size-5" />
        </button>
      </div>
      <ul className="flex flex-col gap-2">
        {statusRows(health).map((row) => (
          <li key={row.label} data-testid={`home-status-${row.label.toLowerCase().replace(/\s+/g, "-")}`} className="flex items-center gap-2 text-sm">
            <CircleCheck aria-hidden="true" className={cn("size-5 shrink-0", row.fine ? "text-emerald-600" : "text-amber-500")} />
            <span className="w-24 shrink-0 text-slate-500">{row.label}</span>
            <span className="font-medium">{row.value}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

export interface HomeToolbarProps {
  health: HealthState;
  signedInUser: User | null;
}

export function HomeToolbar({ health, signedInUser }: HomeToolbarProps) {
  const auth = useAuth();
  const docked = useNavDockStore((state) => state.navDocked);
  const [panelOpen, setPanelOpen] = useState(false);
  const online = isOnline(health);
  const text = connectivityText(health);
  const Icon = online ? Wifi : WifiOff;

  return (
    <FrameBarItem>
      <div data-testid="home-action-toolbar" data-nav-docked={docked ? "true" : "false"} className={FRAME_PILL}>
        <div className="relative">
          <button
            type="button"
            data-testid="home-status-button"
            title={text}
            aria-label={`${text}. Systemzustand anzeigen`}
            aria-expanded={panelOpen}
            onClick={() => setPanelOpen((open) => !open)}
            className="flex min-h-11 items-center gap-2 rounded-xl px-3 hover:bg-slate-100"
          >
            <Icon aria-hidden="true" className={cn("size-5", online ? "text-emerald-600" : "text-amber-500")} />
            {!docked && <span className="hidden text-sm font-medium text-slate-700 xl:inline">{text}</span>}
          </button>
          {panelOpen && <StatusPanel health={health} onClose={() => setPanelOpen(false)} />}
        </div>
        {signedInUser ? (
          <div data-testid="account-login-badge" className="flex items-center gap-2">
            <span className="flex min-h-11 items-center gap-2 rounded-xl bg-emerald-50 px-3 text-emerald-800">
              <ShieldCheck aria-hidden="true" className="size-5" />
              {!docked && <span className="text-sm font-semibold">{signedInUser.displayName} angemeldet</span>}
            </span>
            {mayOpenAdmin(signedInUser) && <AdminAreaButton className="min-h-11 px-3" />}
            <Button
              variant="secondary"
              data-testid="parent-logout-button"
              title="Abmelden"
              aria-label="Abmelden"
              onClick={() => auth.logoutParentAuth()}
              className="min-h-11 px-3"
            >
              <LogOut aria-hidden="true" className="size-5" />
            </Button>
          </div>
        ) : (
          <Button data-testid="login-button" title="Anmelden" onClick={() => void auth.requestParentAuth()} className="min-h-11 px-4">
            <LogIn aria-hidden="true" className="size-5" />
            {!docked && "Anmelden"}
          </Button>
        )}
      </div>
    </FrameBarItem>
  );
}
