// The illustration library's drawing of an avatar, without its own backdrop.
// Loaded on its own, so the first screen does not wait for it. Values the
// library lacks are drawn with a near one here and completed by AvatarExtras.
import Avatar, { AvatarStyle } from "@vierweb/avataaars";
import { useLayoutEffect, useRef } from "react";
import { BLUE_HAIR } from "./avatarColors";
import type { AvatarOptions } from "./avatarCode";
import { rewriteAvatarIds } from "./avatarIds";

const BASE_OF: Record<string, string> = {
  LongHairWreath: "LongHairStraight",
  LongHairFringe: "LongHairNotTooLong",
  Oval: "Blank",
  SideChew: "Serious",
  SideSmile: "Serious",
  Whistling: "Serious",
  Blue: "Platinum",
};

const base = (value: string) => BASE_OF[value] ?? value;

export function PackageAvatar({ options, idPrefix }: { options: AvatarOptions; idPrefix: string }) {
  const ref = useRef<HTMLDivElement>(null);
  const ownMouth = base(options.mouthType) !== options.mouthType;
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
    // The library fills in its options after mounting: tidy each change it makes.
    const observer = new MutationObserver(tidy);
    observer.observe(root, { subtree: true, childList: true, attributes: true, attributeFilter: ["id", "mask", "fill"] });
    return () => observer.disconnect();
  }, [idPrefix, blueHair, ownMouth]);

  return (
    <div ref={ref} className="avatar-figure absolute inset-0">
      <Avatar
        avatarStyle={AvatarStyle.Transparent}
        style={{ width: 264, height: 280 }}
        topType={base(options.topType)}
        accessoriesType={base(options.accessoriesType)}
        hairColor={base(options.hairColor)}
        hatColor={options.hatColor}
        facialHairType={options.facialHairType}
        facialHairColor={options.facialHairColor}
        clotheType={options.clotheType}
        clotheColor={options.clotheColor}
        graphicType={options.graphicType}
        eyeType={options.eyeType}
        eyebrowType={options.eyebrowType}
        mouthType={base(options.mouthType)}
        skinColor={options.skinColor}
      />
    </div>
  );
}
