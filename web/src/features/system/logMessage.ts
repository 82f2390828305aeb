// A log record's message as its card shows it. A message may be megabytes
// long or one word of hundreds of thousands of characters: the card shows its
// beginning, and the whole text only on request, so one record never makes a
// giant card or stalls the page while its text is laid out. The whole text
// comes in parts, one more on each request, as the list pages its records:
// each part is laid out on its own, so no request lays out megabytes at once.

/** Characters of a message a card shows before it is cut. */
export const LOG_PREVIEW_CHARACTERS = 2000;

export interface MessagePreview {
  text: string;
  /** Whether the message goes on beyond `text`. */
  cut: boolean;
}

/** Characters of one part of a message shown whole. */
export const LOG_PART_CHARACTERS = 100_000;

/** Where a character boundary lies at or before `end`: never between the two halves of one character. */
function characterBoundary(message: string, end: number): number {
  const last = message.charCodeAt(end - 1);
  return last >= 0xd800 && last <= 0xdbff ? end - 1 : end;
}

export function messagePreview(message: string, limit: number = LOG_PREVIEW_CHARACTERS): MessagePreview {
  if (message.length <= limit) return { text: message, cut: false };
  return { text: `${message.slice(0, characterBoundary(message, limit))}…`, cut: true };
}

/**
 * The first `count` parts of a message, each at most `size` characters. A part ends after its last line
 * break when it has one in its second half, so lines are not split between parts; else on a character boundary.
 */
export function messageParts(message: string, count: number, size: number = LOG_PART_CHARACTERS): string[] {
  const parts: string[] = [];
  let start = 0;
  while (start < message.length && parts.length < count) {
    let end = start + size;
    if (end < message.length) {
      const lineEnd = message.lastIndexOf("\n", end - 1);
      end = lineEnd >= start + size / 2 ? lineEnd + 1 : characterBoundary(message, end);
    }
    parts.push(message.slice(start, end));
    start = end;
  }
  return parts;
}
