// An avatar's figure from the illustration library's pieces, without its own
// backdrop: the body in the skin colour, then clothes, face and the hair or
// headwear with the accessories, in the library's order and coordinates. The
// pieces pick their colours and inner variants (hair colour, beard, shirt
// graphic) from the library's option context, which is filled from the
// options here. Values the library lacks are drawn with a near one and
// completed by AvatarExtras.
import { allOptions, OptionContext, OptionContextReact } from "@vierweb/avataaars/options";
import { useId, useLayoutEffect, useRef, useState, type ComponentType } from "react";
import { BLUE_HAIR } from "./avatarColors";
import type { AvatarOptions } from "./avatarCode";
import { rewriteAvatarIds } from "./avatarIds";
import { libraryValue, type AvatarParts, type PartComponent } from "./avatarParts";

const skinModules = import.meta.glob<ComponentType<{ maskID: string }>>(
  "../../../node_modules/@vierweb/avataaars/dist/avatar/Skin.js",
  { eager: true, import: "default" },
);
const noseModules = import.meta.glob<PartComponent>("../../../node_modules/@vierweb/avataaars/dist/avatar/face/nose/Default.js", {
  eager: true,
  import: "default",
});
const Skin = Object.values(skinModules)[0];
const Nose = Object.values(noseModules)[0];

const BODY =
  "M124,144.610951 L124,163 L128,163 L128,163 C167.764502,163 200,195.235498 200,235 L200,244 L0,244 L0,235 C-4.86974701e-15,195.235498 32.235498,163 72,163 L72,163 L76,163 L76,144.610951 C58.7626345,136.422372 46.3722246,119.687011 44.3051388,99.8812385 C38.4803105,99.0577866 34,94.0521096 34,88 L34,74 C34,68.0540074 38.3245733,63.1180731 44,62.1659169 L44,56 L44,56 C44,25.072054 69.072054,5.68137151e-15 100,0 L100,0 L100,0 C130.927946,-5.68137151e-15 156,25.072054 156,56 L156,62.1659169 C161.675427,63.1180731 166,68.0540074 166,74 L166,88 C166,94.0521096 161.51969,99.0577866 155.694861,99.8812385 C153.627775,119.687011 141.237365,136.422372 124,144.610951 Z";
const NECK_SHADOW =
  "M156,79 L156,102 C156,132.927946 130.927946,158 100,158 C69.072054,158 44,132.927946 44,102 L44,79 L44,94 C44,124.927946 69.072054,150 100,150 C130.927946,150 156,124.927946 156,94 L156,79 Z";

/** The values the pieces read from the option context, in the library's names. */
function libraryData(options: AvatarOptions): Record<string, string> {
  return {
    hairColor: libraryValue(options.hairColor),
    hatColor: options.hatColor,
    facialHairType: options.facialHairType,
    facialHairColor: options.facialHairColor,
    clotheColor: options.clotheColor,
    graphicType: options.graphicType,
    skinColor: options.skinColor,
  };
}

export interface AvatarFigureProps {
  options: AvatarOptions;
  parts: AvatarParts;
  idPrefix: string;
}

export function AvatarFigure({ options, parts, idPrefix }: AvatarFigureProps) {
  const ref = useRef<HTMLDivElement>(null);
  const bodyId = useId();
  const maskId = useId();
  // Once per mount: the caller mounts a new figure for other options.
  const [context] = useState(() => {
    const optionContext = new OptionContext(allOptions);
    optionContext.setData(libraryData(options));
    return optionContext;
  });
  const ownMouth = libraryValue(options.mouthType) !== options.mouthType;
  const blueHair = options.hairColor === "Blue";

  useLayoutEffect(() => {
    const root = ref.current;
    if (!root) return;
    const tidy = () => {
      if (blueHair) for (const element of root.querySelectorAll('[id="Skin/Platinum"]')) element.setAttribute("fill", BLUE_HAIR);
      if (ownMouth) for (const element of root.querySelectorAll('[id^="Mouth/"]')) element.setAttribute("display", "none");
      rewriteAvatarIds(root, idPrefix);
    };
    tidy();
    // The pieces draw their inner variants a moment after mounting: tidy each change they make.
    const observer = new MutationObserver(tidy);
    observer.observe(root, { subtree: true, childList: true, attributes: true, attributeFilter: ["id", "mask", "fill"] });
    return () => observer.disconnect();
  }, [idPrefix, blueHair, ownMouth]);

  const { top: Top, accessories: Accessories, clothe: Clothe, eyes: Eyes, eyebrow: Eyebrow, mouth: Mouth } = parts;
  return (
    <div ref={ref} className="avatar-figure absolute inset-0">
      <OptionContextReact.Provider value={context}>
        <svg viewBox="0 0 264 280" className="size-full" aria-hidden="true">
          <defs>
            <path id={bodyId} d={BODY} />
          </defs>
          <g stroke="none" strokeWidth="1" fill="none" fillRule="evenodd">
            <g transform="translate(32 36)">
              <mask id={maskId} fill="white">
                <use href={`#${bodyId}`} />
              </mask>
              <use fill="#D0C6AC" href={`#${bodyId}`} />
              <Skin maskID={maskId} />
              <path d={NECK_SHADOW} fillOpacity="0.1" fill="#000000" mask={`url(#${maskId})`} />
            </g>
            <Clothe />
            <g transform="translate(76 82)" fill="#000000">
              <Mouth />
              <Nose />
              <Eyes />
              <Eyebrow />
            </g>
            <Top>
              <Accessories />
            </Top>
          </g>
        </svg>
      </OptionContextReact.Provider>
    </div>
  );
}
