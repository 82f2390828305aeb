// The warning region of the advice widget may be typed as an official
// regional key (ARS). The warning service needs the district level, so only
// the state and district digits are kept, whatever else was typed.

/** The district-level ARS the text reads as, or null. */
export function arsFromSearchText(text: string): string | null {
  const digits = text.replace(/\D/g, "");
  if (digits.length < 5 || digits.length > 12) return null;
  return `${digits.slice(0, 5)}0000000`;
}
