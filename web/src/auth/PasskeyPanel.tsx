import { CircleCheck, KeyRound, Smartphone, TriangleAlert } from "lucide-react";
import { Button } from "../ui/Button";
import { cn } from "../ui/cn";
import type { PasskeyCeremony, PasskeyStatus } from "./usePasskeyCeremony";

const STATUS_TONE: Record<Exclude<PasskeyStatus, "idle">, string> = {
  success: "text-emerald-700",
  pending: "text-blue-700",
  error: "text-amber-700",
  expired: "text-amber-700",
  cancelled: "text-amber-700",
};

export function PasskeyPanel({ ceremony }: { ceremony: PasskeyCeremony }) {
  const { state, start, cancel } = ceremony;
  const pending = state.status === "pending";
  return (
    <section className="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-slate-50 p-4">
      <div>
        <h3 className="font-bold">Mit Passkey bestätigen</h3>
        <p className="text-sm text-slate-600">Smartphone, Windows Hello oder Security Key.</p>
      </div>
      <div className="flex flex-wrap gap-2">
        <Button disabled={pending} onClick={() => start("remoteDevice")}>
          <Smartphone aria-hidden="true" className="size-5" />
          {pending ? "Warte auf Smartphone" : "Mit Smartphone bestätigen"}
        </Button>
        <Button variant="secondary" data-testid="parent-passkey-other-button" disabled={pending} onClick={() => start()}>
          <KeyRound aria-hidden="true" className="size-5" />
          Anderer Passkey
        </Button>
        {pending && (
          <Button variant="ghost" onClick={cancel}>
            Abbrechen
          </Button>
        )}
      </div>
      <p className="text-xs text-slate-500">QR-Code oder Handy-Auswahl kommt vom Browser.</p>
      {state.status !== "idle" && (
        <p
          data-testid="parent-passkey-status"
          data-state={state.status}
          className={cn("flex items-center gap-2 text-sm", STATUS_TONE[state.status])}
        >
          {state.status === "success" ? (
            <CircleCheck aria-hidden="true" className="size-4" />
          ) : (
            state.status !== "pending" && <TriangleAlert aria-hidden="true" className="size-4" />
          )}
          {state.message}
        </p>
      )}
    </section>
  );
}
