// A log record's message as its card shows it. A message may be megabytes
// long or one word of hundreds of thousands of characters: the card shows its
// beginning, and the whole text only on request, so one record never makes a
// giant card or stalls the page while its text is laid out.

/** Characters of a message a card shows before it is cut. */
export const LOG_PREVIEW_CHARACTERS = 2000;

export interface MessagePreview {
  text: string;
  /** Whether the message goes on beyond `text`. */
  cut: boolean;
}

export function messagePreview(message: string, limit: number = LOG_PREVIEW_CHARACTERS): MessagePreview {
  if (message.length <= limit) return { text: message, cut: false };
  let end = limit;
  // Never end between the two halves of a character outside the basic plane.
  const last = message.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return { text: `${message.slice(0, end)}…`, cut: true };
}
