// A stored avatar value as a picture that fills its box: our own backdrop
// (circle, diamond or none, in the backdrop colour), the illustration
// library's figure over it, and our own shapes for what the library lacks.
import { useEffect, useState, type CSSProperties } from "react";
import { cn } from "../../ui/cn";
import { PALETTE } from "./avatarColors";
import { resolveAvatar, type AvatarOptions } from "./avatarCode";
import { AvatarExtras } from "./AvatarExtras";
import { AvatarFigure } from "./AvatarFigure";
import { safeIdPart } from "./avatarIds";
import { avatarPartsNow, loadAvatarParts, type AvatarParts } from "./avatarParts";

export interface AvatarViewProps {
  value: string | null | undefined;
  className?: string;
  style?: CSSProperties;
  /** Prefix of the ids inside the drawing, so avatars on one screen never share one. */
  uid?: string;
}

/** The circle's lower half cuts the figure; above it the head may rise out of the circle. */
const CIRCLE_CLIP = "M12,160 C12,226.27 65.73,280 132,280 C198.27,280 252,226.27 252,160 L264,160 L264,0 L0,0 L0,160 Z";
const DIAMOND_CLIP = "M132,280 L252,160 L264,160 L264,0 L0,0 L0,160 L12,160 Z";

function Backdrop({ options }: { options: AvatarOptions }) {
  const color = PALETTE[options.backdropColor] ?? PALETTE.PastelBlue;
  if (options.backdropType === "NoBackdrop") return null;
  if (options.backdropType === "Diamond") return <path d="M132,40 L252,160 L132,280 L12,160 Z" fill={color} />;
  return <circle cx="132" cy="160" r="120" fill={color} />;
}

/**
 * The library's pieces for these options: asked for at the first render, so
 * that they load while the rest of the screen is drawn; undefined until all
 * have arrived (or when one cannot be loaded: the box then stays empty).
 */
function useAvatarParts(options: AvatarOptions, key: string): AvatarParts | undefined {
  const [loaded, setLoaded] = useState<{ key: string; parts: AvatarParts } | null>(null);
  const ready = loaded?.key === key ? loaded.parts : avatarPartsNow(options);
  const loading = ready ? null : loadAvatarParts(options);
  useEffect(() => {
    if (!loading) return;
    let live = true;
    loading.then(
      (parts) => {
        if (live) setLoaded({ key, parts });
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
    // The load belongs to the options' key; a new promise for the same key is the same load.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, Boolean(loading)]);
  return ready;
}

export function AvatarView({ value, className, style, uid }: AvatarViewProps) {
  const options = resolveAvatar(value);
  const key = JSON.stringify(options);
  const parts = useAvatarParts(options, key);
  const prefix = safeIdPart(uid ?? "avatar");
  const clipId = `${prefix}-clip`;
  const clipped = options.backdropType !== "NoBackdrop";
  const hairFill = options.hairColor === "Blue" ? "#3F8FD8" : "#4A312C";

  return (
    <div className={cn("avatar-view relative size-full", className)} style={style} data-avatar-value={value ?? ""}>
      <div className="relative mx-auto aspect-[264/280] h-full max-w-full">
        <svg viewBox="0 0 264 280" className="absolute inset-0 size-full" aria-hidden="true">
          <defs>
            <clipPath id={clipId} clipPathUnits="objectBoundingBox">
              <path transform="scale(0.0037878788 0.0035714286)" d={options.backdropType === "Diamond" ? DIAMOND_CLIP : CIRCLE_CLIP} />
            </clipPath>
          </defs>
          <Backdrop options={options} />
        </svg>
        <div className="absolute inset-0" style={clipped ? { clipPath: `url(#${clipId})` } : undefined}>
          {parts && <AvatarFigure key={key} options={options} parts={parts} idPrefix={prefix} />}
          <svg viewBox="0 0 264 280" className="absolute inset-0 size-full" aria-hidden="true">
            <AvatarExtras options={options} hairColor={hairFill} />
          </svg>
        </div>
      </div>
    </div>
  );
}
