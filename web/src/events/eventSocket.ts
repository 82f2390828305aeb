// The one WebSocket connection to the core's event stream, reopened with a
// capped back-off for as long as the page wants it. The page only listens.
import { EventEnvelope } from "../contract";
import type { EventSocketStatus } from "../session/sessionStore";

export const RECONNECT_BASE_MS = 500;
export const RECONNECT_MAX_MS = 5000;

/** The wait before reconnect attempt n (0-based): 500, 1000, 2000, 4000, then 5000 ms. */
export function reconnectDelay(attempt: number): number {
  return Math.min(RECONNECT_MAX_MS, RECONNECT_BASE_MS * 2 ** attempt);
}

/** The part of the browser's WebSocket the stream uses. */
export interface SocketLike {
  onopen: ((event: never) => void) | null;
  onmessage: ((event: MessageEvent) => void) | null;
  onclose: ((event: never) => void) | null;
  onerror: ((event: never) => void) | null;
  close(): void;
}

export interface EventSocketOptions {
  url: string;
  onEvent(envelope: EventEnvelope): void;
  onStatus(status: EventSocketStatus): void;
  openSocket?: (url: string) => SocketLike;
}

function parseFrame(data: unknown): EventEnvelope | null {
  if (typeof data !== "string") return null;
  try {
    const parsed = EventEnvelope.safeParse(JSON.parse(data));
    return parsed.success ? parsed.data : null;
  } catch {
    return null;
  }
}

/** Opens the stream; the returned function stops it for good. */
export function openEventSocket({
  url,
  onEvent,
  onStatus,
  openSocket = (address) => new WebSocket(address),
}: EventSocketOptions): () => void {
  let stopped = false;
  let attempt = 0;
  let socket: SocketLike | null = null;
  let retryTimer: ReturnType<typeof setTimeout> | null = null;

  const connect = () => {
    retryTimer = null;
    if (stopped) return;
    onStatus("connecting");
    let current: SocketLike;
    try {
      current = openSocket(url);
    } catch {
      // An address the browser refuses outright counts as a connection that never opened.
      closed();
      return;
    }
    socket = current;
    current.onopen = () => {
      attempt = 0;
      onStatus("open");
    };
    current.onmessage = (event) => {
      const envelope = parseFrame(event.data);
      if (!envelope) return;
      try {
        onEvent(envelope);
      } catch {
        // One bad handler run must not end the stream.
      }
    };
    // An error is always followed by a close, which does the work.
    current.onerror = () => undefined;
    current.onclose = () => {
      if (socket === current) socket = null;
      closed();
    };
  };

  const closed = () => {
    onStatus("closed");
    if (stopped) return;
    retryTimer = setTimeout(connect, reconnectDelay(attempt));
    attempt += 1;
  };

  connect();

  return () => {
    stopped = true;
    if (retryTimer !== null) clearTimeout(retryTimer);
    retryTimer = null;
    socket?.close();
  };
}
