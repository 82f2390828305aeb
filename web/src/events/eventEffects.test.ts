import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { EventEnvelope } from "../contract";
import { createEventEffects, gestureSummary } from "./eventEffects";
import { markLocalChange } from "./localChange";

const START = Date.parse("2024-03-04T07:30:00.000Z");

function event(name: string, payload: unknown = {}): EventEnvelope {
  return { id: "evt-1", name, occurredAt: "2024-03-04T07:30:00.000Z", familyId: "fam-1", payload };
}

const iLoveYou = () => event("gesture.detected", { gestures: [{ gesture: "ILOVEYOU", confidence: 0.9 }] });

function setUp() {
  const session = { setLastUiEvent: vi.fn(), setRecognizedProfile: vi.fn(), setEventSocketStatus: vi.fn() };
  const refresh = vi.fn();
  const startHeartRain = vi.fn();
  const effects = createEventEffects({ session: () => session, refresh, startHeartRain });
  return { session, refresh, startHeartRain, effects };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
  markLocalChange(Number.NEGATIVE_INFINITY);
});
afterEach(() => {
  vi.useRealTimers();
});

describe("refresh after events", () => {
  it("makes one refresh of the six keys 150 ms after the last of ten events", () => {
    const { effects, refresh } = setUp();
    for (let i = 0; i < 10; i++) {
      effects.handleEvent(event("task.completed"));
      vi.advanceTimersByTime(50);
    }
    vi.advanceTimersByTime(99);
    expect(refresh).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(refresh.mock.calls).toEqual([[["tasks", "routines", "calendars", "calendar-events", "dashboard", "profiles"]]]);
  });

  it.each([
    [400, false],
    [1200, true],
  ])("after the kiosk's own change %i ms earlier refreshes: %s", (gap, refreshes) => {
    const { effects, refresh } = setUp();
    markLocalChange(Date.now());
    vi.advanceTimersByTime(gap - 150);
    effects.handleEvent(event("task.completed"));
    vi.advanceTimersByTime(150);
    expect(refresh).toHaveBeenCalledTimes(refreshes ? 1 : 0);
  });

  it.each(["note.created", "note.updated", "note.archived", "note.deleted"])(
    "refreshes the dashboards after %s, since notes come with them",
    (name) => {
      const { effects, refresh } = setUp();
      effects.handleEvent(event(name));
      vi.advanceTimersByTime(150);
      expect(refresh.mock.calls).toEqual([[["tasks", "routines", "calendars", "calendar-events", "dashboard", "profiles"]]]);
    },
  );

  it.each(["task.deleted", "task.completed.extra", "calendar", "note", "person.identified"])(
    "ignores %s, which is not in the refresh set",
    (name) => {
      const { effects, refresh } = setUp();
      effects.handleEvent(event(name));
      vi.runAllTimers();
      expect(refresh).not.toHaveBeenCalled();
    },
  );

  it("refreshes seven keys at once when the stream opens again after a close, but not at its first open", () => {
    const { effects, refresh, session } = setUp();
    effects.handleStatus("connecting");
    effects.handleStatus("open");
    expect(refresh).not.toHaveBeenCalled();
    effects.handleStatus("closed");
    effects.handleStatus("connecting");
    effects.handleStatus("open");
    effects.handleStatus("open");
    expect(refresh.mock.calls).toEqual([[["tasks", "routines", "calendars", "calendar-events", "dashboard", "profiles", "health"]]]);
    expect(session.setEventSocketStatus.mock.calls.map(([status]) => status)).toEqual([
      "connecting",
      "open",
      "closed",
      "connecting",
      "open",
      "open",
    ]);
  });
});

describe("what an event records", () => {
  it.each([
    [{ gestures: [{ gesture: "WAVE" }, 5] }, "WAVE,UNKNOWN"],
    [{ gestures: [{ gesture: "ILOVEYOU" }, { gesture: 3 }, { gesture: "THUMBS_UP" }] }, "ILOVEYOU,UNKNOWN,THUMBS_UP"],
    [{ gestures: [] }, null],
    [{ gestures: "WAVE" }, null],
    [{}, null],
    [null, null],
  ])("gesture summary of %j is %j", (payload, summary) => {
    expect(gestureSummary(payload)).toBe(summary);
  });

  it("keeps the last event and its gesture summary, null for other events", () => {
    const { effects, session } = setUp();
    effects.handleEvent(event("gesture.detected", { gestures: [{ gesture: "WAVE" }] }));
    effects.handleEvent(event("task.created", { gestures: [{ gesture: "WAVE" }] }));
    expect(session.setLastUiEvent.mock.calls).toEqual([
      ["gesture.detected", "2024-03-04T07:30:00.000Z", "WAVE"],
      ["task.created", "2024-03-04T07:30:00.000Z", null],
    ]);
  });

  it("highlights a recognised person for 8 s, but only for a text user id", () => {
    const { effects, session } = setUp();
    effects.handleEvent(event("person.identified", { userId: 42 }));
    expect(session.setRecognizedProfile).not.toHaveBeenCalled();
    effects.handleEvent(event("person.identified", { userId: "user-ben" }));
    expect(session.setRecognizedProfile).toHaveBeenCalledWith("user-ben", START + 8000);
  });
});

describe("heart rain", () => {
  it.each([
    [2000, 1],
    [3100, 2],
  ])("two I-love-you signs %i ms apart start %i bursts", (gap, bursts) => {
    const { effects, startHeartRain } = setUp();
    effects.handleEvent(iLoveYou());
    vi.advanceTimersByTime(gap);
    effects.handleEvent(iLoveYou());
    expect(startHeartRain).toHaveBeenCalledTimes(bursts);
  });

  it("does not extend the wait with signs seen during it", () => {
    const { effects, startHeartRain } = setUp();
    effects.handleEvent(iLoveYou());
    vi.advanceTimersByTime(2000);
    effects.handleEvent(iLoveYou());
    vi.advanceTimersByTime(1000);
    effects.handleEvent(iLoveYou());
    expect(startHeartRain).toHaveBeenCalledTimes(2);
  });

  it("starts nothing for other gestures", () => {
    const { effects, startHeartRain } = setUp();
    effects.handleEvent(event("gesture.detected", { gestures: [{ gesture: "WAVE" }] }));
    effects.handleEvent(event("person.identified", { gestures: [{ gesture: "ILOVEYOU" }] }));
    expect(startHeartRain).not.toHaveBeenCalled();
  });
});
