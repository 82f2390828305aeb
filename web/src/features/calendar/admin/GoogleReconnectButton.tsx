import { RefreshCw } from "lucide-react";
import { cardAction } from "../../../ui/cardAction";
import { cn } from "../../../ui/cn";
import type { ReconnectFlow } from "./useReconnectFlows";

export function GoogleReconnectButton({
  accountId,
  flow,
  highlighted,
  onStart,
}: {
  accountId: string;
  flow: ReconnectFlow;
  highlighted: boolean;
  onStart: () => void;
}) {
  const waiting = Boolean(flow.state) && !flow.done;
  return (
    <div className="flex flex-col items-start gap-1">
      <button
        type="button"
        data-testid={`calendar-reconnect-${accountId}`}
        disabled={waiting || flow.requesting}
        {...cardAction(onStart)}
        className={cn(
          "inline-flex min-h-11 items-center gap-2 rounded-xl px-3 text-sm font-semibold disabled:opacity-60",
          highlighted ? "bg-red-600 text-white hover:bg-red-700" : "bg-slate-100 text-slate-800 hover:bg-slate-200",
        )}
      >
        <RefreshCw aria-hidden="true" className={cn("size-4", waiting && "animate-spin")} />
        {waiting ? "Warte auf Google..." : "Google neu verbinden"}
      </button>
      {flow.message && (
        <p data-testid={`calendar-reconnect-error-${accountId}`} className="text-sm text-red-700">
          {flow.message}
        </p>
      )}
    </div>
  );
}
