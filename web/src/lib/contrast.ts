// Contrast of colours as the web's accessibility rules measure it, for text
// drawn on colours a family chooses (accent colours of buttons).

const DARK_TEXT = "#0f172a";
const LIGHT_TEXT = "#ffffff";

/** Relative luminance of "#rrggbb", 0 (black) to 1 (white); null for any other text. */
export function relativeLuminance(color: string): number | null {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(color.trim());
  if (!match) return null;
  const [red, green, blue] = match.slice(1).map((part) => {
    const channel = parseInt(part, 16) / 255;
    return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

/** Contrast ratio of two "#rrggbb" colours, 1 to 21; null when either cannot be read. */
export function contrastRatio(a: string, b: string): number | null {
  const [first, second] = [relativeLuminance(a), relativeLuminance(b)];
  if (first === null || second === null) return null;
  return (Math.max(first, second) + 0.05) / (Math.min(first, second) + 0.05);
}

/** Dark or white text, whichever reads better on the background; white on an unreadable colour. */
export function readableTextOn(background: string): string {
  const dark = contrastRatio(DARK_TEXT, background);
  const light = contrastRatio(LIGHT_TEXT, background);
  if (dark === null || light === null) return LIGHT_TEXT;
  return dark > light ? DARK_TEXT : LIGHT_TEXT;
}
