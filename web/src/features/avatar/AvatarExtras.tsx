// The features the illustration library does not draw, in our own shapes,
// laid over its drawing in the same 264×280 coordinates.
import type { AvatarOptions } from "./avatarCode";

function OvalGlasses() {
  return (
    <g data-avatar-extra="Oval" fill="none" stroke="#252C2F" strokeWidth="4">
      <ellipse cx="106" cy="114" rx="21" ry="14" fill="#ffffff" fillOpacity="0.25" />
      <ellipse cx="158" cy="114" rx="21" ry="14" fill="#ffffff" fillOpacity="0.25" />
      <path d="M127 112 Q132 107 137 112" />
      <path d="M85 110 L70 106 M179 110 L194 106" />
    </g>
  );
}

function Mouth({ type }: { type: string }) {
  if (type === "SideSmile") return <path data-avatar-extra={type} d="M116 152 Q136 166 152 148" fill="none" stroke="#000" strokeOpacity="0.7" strokeWidth="4" strokeLinecap="round" />;
  if (type === "SideChew") return <path data-avatar-extra={type} d="M118 154 Q126 148 134 154 Q142 160 150 152" fill="none" stroke="#000" strokeOpacity="0.7" strokeWidth="4" strokeLinecap="round" />;
  if (type === "Whistling") return <ellipse data-avatar-extra={type} cx="140" cy="154" rx="6" ry="7" fill="#000" fillOpacity="0.7" />;
  return null;
}

function Wreath() {
  const flowers = [
    [86, 78, "#FF8FB1"],
    [100, 60, "#FFD166"],
    [116, 50, "#FF8FB1"],
    [132, 47, "#FFFFFF"],
    [148, 50, "#FF8FB1"],
    [164, 60, "#FFD166"],
    [178, 78, "#FF8FB1"],
  ] as const;
  return (
    <g data-avatar-extra="LongHairWreath">
      <path d="M84 82 Q132 30 180 82" fill="none" stroke="#5FAF5F" strokeWidth="5" strokeLinecap="round" />
      {flowers.map(([cx, cy, fill]) => (
        <g key={`${cx}-${cy}`}>
          <circle cx={cx} cy={cy} r="7" fill={fill} />
          <circle cx={cx} cy={cy} r="2.5" fill="#F4A259" />
        </g>
      ))}
    </g>
  );
}

function Fringe({ color }: { color: string }) {
  return <path data-avatar-extra="LongHairFringe" d="M84 86 Q90 60 118 58 Q150 54 176 70 Q182 80 180 90 Q160 74 132 76 Q104 78 84 86 Z" fill={color} />;
}

export const OWN_MOUTHS = ["SideSmile", "SideChew", "Whistling"];

export function AvatarExtras({ options, hairColor }: { options: AvatarOptions; hairColor: string }) {
  return (
    <>
      {options.topType === "LongHairWreath" && <Wreath />}
      {options.topType === "LongHairFringe" && <Fringe color={hairColor} />}
      {options.accessoriesType === "Oval" && <OvalGlasses />}
      {OWN_MOUTHS.includes(options.mouthType) && <Mouth type={options.mouthType} />}
    </>
  );
}
