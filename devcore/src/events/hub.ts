// The event stream on `/ws`: server to client only, one JSON envelope per
// text frame. The hub also remembers what it last sent, for diagnostics.
import type { IncomingMessage, Server } from "node:http";
import type { Duplex } from "node:stream";

import { WebSocket, WebSocketServer } from "ws";

import type { EventEnvelope } from "../contract.ts";
import { newId } from "../time.ts";

export interface BusEntry {
  name: string;
  receivedAt: string;
  payloadSummary: string;
}

const RECENT_LIMIT = 20;
const SUMMARY_LIMIT = 160;
const PING_INTERVAL_MS = 30_000;

export class EventHub {
  private readonly sockets = new WebSocketServer({ noServer: true });
  private readonly alive = new WeakSet<WebSocket>();
  private readonly pinger: NodeJS.Timeout;
  readonly recent: BusEntry[] = [];
  lastBroadcastEventName: string | null = null;
  lastBroadcastClientCount: number | null = null;

  constructor() {
    this.sockets.on("connection", (socket) => {
      this.alive.add(socket);
      socket.on("pong", () => this.alive.add(socket));
      // The stream is one-way; whatever a client sends is ignored.
      socket.on("message", () => undefined);
      socket.on("error", () => socket.terminate());
    });
    // Clients that vanished without a close are found by a missing pong.
    this.pinger = setInterval(() => {
      for (const socket of this.sockets.clients) {
        if (!this.alive.has(socket)) {
          socket.terminate();
          continue;
        }
        this.alive.delete(socket);
        socket.ping();
      }
    }, PING_INTERVAL_MS);
    this.pinger.unref();
  }

  get connectedClients(): number {
    return this.sockets.clients.size;
  }

  /** Takes over an upgrade request for `/ws`; `allowed` says whether its origin may listen. */
  attach(server: Server, allowed: (request: IncomingMessage) => boolean): void {
    server.on("upgrade", (request: IncomingMessage, socket: Duplex, head: Buffer) => {
      const path = new URL(request.url ?? "/", "http://127.0.0.1").pathname;
      if (path !== "/ws" || !allowed(request)) {
        socket.end("HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        return;
      }
      this.sockets.handleUpgrade(request, socket, head, (client) => this.sockets.emit("connection", client, request));
    });
  }

  broadcast(envelope: EventEnvelope): void {
    const frame = JSON.stringify(envelope);
    let sent = 0;
    for (const socket of this.sockets.clients) {
      if (socket.readyState !== WebSocket.OPEN) continue;
      socket.send(frame);
      sent++;
    }
    this.lastBroadcastEventName = envelope.name;
    this.lastBroadcastClientCount = sent;
    const summary = JSON.stringify(envelope.payload ?? null);
    this.recent.unshift({
      name: envelope.name,
      receivedAt: envelope.occurredAt,
      payloadSummary: summary.length > SUMMARY_LIMIT ? `${summary.slice(0, SUMMARY_LIMIT - 1)}…` : summary,
    });
    this.recent.length = Math.min(this.recent.length, RECENT_LIMIT);
  }

  close(): void {
    clearInterval(this.pinger);
    for (const socket of this.sockets.clients) socket.terminate();
    this.sockets.close();
  }
}

export function envelope(
  name: string,
  payload: unknown,
  familyId: string | null,
  actorUserId: string | null,
  now: Date,
): EventEnvelope {
  return { id: newId("evt"), name, occurredAt: now.toISOString(), familyId, actorUserId, correlationId: null, payload };
}
