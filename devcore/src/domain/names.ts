// People's names as the sign-in tiles and every list show them. A character
// nobody sees (a zero-width space, a control character) would make two
// tiles read alike while the names differ, and a line break would split a
// tile: such characters are dropped before a name is trimmed, stored or
// compared. Line breaks and tabs count as blanks.
import * as z from "zod";

import { text } from "../contract.ts";

// Blanks that are control characters: tab, line feed and the like.
const CONTROL_BLANKS = /[\t\n\v\f\r\u0085\u2028\u2029]/gu;
// A zero-width joiner inside an emoji sequence belongs to the picture.
const EMOJI_JOINER = /(?<=\p{Extended_Pictographic}\p{Mn}*)\u200D(?=\p{Extended_Pictographic})/gu;
const JOINER_MARK = "\u{F0000}";
// Control and format characters, and the fillers that draw as nothing.
const INVISIBLE = /[\p{Cc}\p{Cf}\u115F\u1160\u3164\uFFA0]/gu;

/** The name as it is kept: invisible characters gone, blanks plain, trimmed. */
export function cleanName(name: string): string {
  return name
    .replace(CONTROL_BLANKS, " ")
    .replace(EMOJI_JOINER, JOINER_MARK)
    .replace(INVISIBLE, "")
    .replaceAll(JOINER_MARK, "\u200D")
    .trim();
}

/** Names as the people editor compares them: cleaned, in the family's lower case. */
export const nameKey = (name: string) => cleanName(name).toLocaleLowerCase("de-DE");

/** A person's name in a request: cleaned first, then held to its length, so a name of invisible characters alone is refused. */
export const PersonName = z.string().transform(cleanName).pipe(text({ min: 1, max: 80 }));
