import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EventSocketStatus } from "../session/sessionStore";
import { openEventSocket, reconnectDelay, type SocketLike } from "./eventSocket";

class FakeSocket implements SocketLike {
  onopen: SocketLike["onopen"] = null;
  onmessage: SocketLike["onmessage"] = null;
  onclose: SocketLike["onclose"] = null;
  onerror: SocketLike["onerror"] = null;
  closed = false;
  close() {
    this.closed = true;
    // As a browser does, a little later.
    setTimeout(() => this.onclose?.(undefined as never), 0);
  }
  open() {
    this.onopen?.(undefined as never);
  }
  send(data: unknown) {
    this.onmessage?.({ data } as MessageEvent);
  }
  fail() {
    this.onerror?.(undefined as never);
    this.onclose?.(undefined as never);
  }
}

const ENVELOPE = {
  id: "evt-1",
  name: "task.completed",
  occurredAt: "2024-03-04T07:30:00.000Z",
  familyId: "fam-1",
  payload: { taskId: "task-1" },
};

function connect(onEvent = vi.fn()) {
  const sockets: FakeSocket[] = [];
  const statuses: EventSocketStatus[] = [];
  const stop = openEventSocket({
    url: "ws://127.0.0.1:4317/ws",
    onEvent,
    onStatus: (status) => statuses.push(status),
    openSocket: () => {
      const socket = new FakeSocket();
      sockets.push(socket);
      return socket;
    },
  });
  return { sockets, statuses, stop, onEvent, latest: () => sockets[sockets.length - 1] };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("event socket", () => {
  it("waits 500, 1000, 2000, 4000, then 5000 ms between failed attempts, and 500 again after an open", () => {
    expect([0, 1, 2, 3, 4, 5, 9].map(reconnectDelay)).toEqual([500, 1000, 2000, 4000, 5000, 5000, 5000]);
    const stream = connect();
    const waits = [500, 1000, 2000, 4000, 5000, 5000];
    for (const wait of waits) {
      const attempts = stream.sockets.length;
      stream.latest().fail();
      vi.advanceTimersByTime(wait - 1);
      expect(stream.sockets).toHaveLength(attempts);
      vi.advanceTimersByTime(1);
      expect(stream.sockets).toHaveLength(attempts + 1);
    }
    stream.latest().open();
    stream.latest().fail();
    vi.advanceTimersByTime(500);
    expect(stream.sockets).toHaveLength(waits.length + 2);
    expect(stream.statuses.slice(0, 4)).toEqual(["connecting", "closed", "connecting", "closed"]);
    expect(stream.statuses).toContain("open");
    stream.stop();
  });

  it("drops frames that are not JSON or not an envelope and goes on with the next", () => {
    const onEvent = vi.fn().mockImplementationOnce(() => {
      throw new Error("handler failed");
    });
    const stream = connect(onEvent);
    stream.latest().open();
    stream.latest().send("not json");
    stream.latest().send(JSON.stringify({ ...ENVELOPE, id: undefined }));
    stream.latest().send(JSON.stringify(ENVELOPE));
    stream.latest().send(JSON.stringify({ ...ENVELOPE, id: "evt-2" }));
    expect(onEvent.mock.calls.map(([envelope]) => envelope.id)).toEqual(["evt-1", "evt-2"]);
    expect(stream.sockets).toHaveLength(1);
    stream.stop();
  });

  it("stops for good: a pending wait is cancelled, and the close still reports closed", () => {
    const stream = connect();
    stream.latest().open();
    stream.stop();
    expect(stream.latest().closed).toBe(true);
    vi.runAllTimers();
    expect(stream.statuses).toEqual(["connecting", "open", "closed"]);
    expect(stream.sockets).toHaveLength(1);

    const waiting = connect();
    waiting.latest().fail();
    waiting.stop();
    vi.runAllTimers();
    expect(waiting.sockets).toHaveLength(1);
  });
});
