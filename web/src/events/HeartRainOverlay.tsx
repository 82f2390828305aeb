import type { CSSProperties } from "react";
import type { HeartRainBurst } from "./heartRain";

type HeartStyle = CSSProperties & { "--heart-drift": string; "--heart-rotation": string };

/** The falling hearts over everything; drawn only while a burst runs. */
export function HeartRainOverlay({ bursts }: { bursts: readonly HeartRainBurst[] }) {
  if (bursts.length === 0) return null;
  return (
    <div
      data-testid="heart-rain-overlay"
      aria-hidden="true"
      className="pointer-events-none fixed inset-0 z-[2147483647] overflow-hidden"
    >
      {bursts.flatMap((burst) =>
        burst.hearts.map((heart) => {
          const style: HeartStyle = {
            left: `${heart.left}%`,
            width: `${heart.sizePx}px`,
            height: `${heart.sizePx}px`,
            fontSize: `${heart.sizePx}px`,
            color: heart.color,
            animationDelay: `${heart.delayMs}ms`,
            animationDuration: `${heart.durationMs}ms`,
            "--heart-drift": `${heart.driftPx}px`,
            "--heart-rotation": `${heart.rotationDeg}deg`,
          };
          return (
            <span key={heart.id} data-testid="heart-rain-heart" className="heart-rain-heart" style={style}>
              ♥
            </span>
          );
        }),
      )}
    </div>
  );
}
