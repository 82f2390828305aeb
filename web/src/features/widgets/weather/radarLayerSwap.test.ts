import { describe, expect, it } from "vitest";
import { RADAR_FRAMES_LOADING, RadarLayerSwap } from "./radarLayerSwap";

interface FakeLayer {
  time: string | null;
  visible: boolean;
  onMap: boolean;
  loaded?: () => void;
}

function setUp() {
  const layers: FakeLayer[] = [];
  const shownTimes: Array<string | null> = [];
  const swap = new RadarLayerSwap<FakeLayer>(
    {
      create: (time) => {
        const layer = { time, visible: false, onMap: true };
        layers.push(layer);
        return layer;
      },
      whenLoaded: (layer, done) => {
        layer.loaded = done;
      },
      reveal: (layer) => {
        layer.visible = true;
      },
      remove: (layer) => {
        layer.onMap = false;
      },
    },
    (time) => shownTimes.push(time),
  );
  const onMap = () => layers.filter((layer) => layer.onMap).map((layer) => `${layer.time}${layer.visible ? "" : "?"}`);
  return { swap, layers, shownTimes, onMap };
}

describe("radar layer swap", () => {
  it("keeps the shown frame until the next one has loaded", () => {
    const { swap, layers, shownTimes, onMap } = setUp();
    swap.show("t1");
    layers[0].loaded?.();
    swap.show("t2");
    expect(onMap()).toEqual(["t1", "t2?"]);
    expect(shownTimes).toEqual(["t1"]);
    layers[1].loaded?.();
    expect(onMap()).toEqual(["t2"]);
    expect(shownTimes).toEqual(["t1", "t2"]);
  });

  it("lets a frame go on loading when the next is asked for, and shows each as it comes", () => {
    const { swap, layers, shownTimes, onMap } = setUp();
    swap.show("t1");
    swap.show("t2");
    swap.show("t3");
    expect(onMap()).toEqual(["t1?", "t2?", "t3?"]);
    layers[0].loaded?.();
    layers[1].loaded?.();
    expect(onMap()).toEqual(["t2", "t3?"]);
    layers[2].loaded?.();
    expect(onMap()).toEqual(["t3"]);
    expect(shownTimes).toEqual(["t1", "t2", "t3"]);
  });

  it("never goes back in time: a frame asked for later that comes first drops the ones asked before it", () => {
    const { swap, layers, shownTimes, onMap } = setUp();
    swap.show("t1");
    swap.show("t2");
    swap.show("t3");
    layers[2].loaded?.();
    expect(onMap()).toEqual(["t3"]);
    layers[0].loaded?.();
    layers[1].loaded?.();
    expect(onMap()).toEqual(["t3"]);
    expect(shownTimes).toEqual(["t3"]);
  });

  it(`keeps at most ${RADAR_FRAMES_LOADING} images on their way, dropping the oldest: one that never comes holds nothing back`, () => {
    const { swap, layers, shownTimes, onMap } = setUp();
    for (const time of ["t1", "t2", "t3", "t4", "t5"]) swap.show(time);
    expect(onMap()).toEqual(["t3?", "t4?", "t5?"]);
    layers[0].loaded?.();
    expect(shownTimes).toEqual([]);
    layers[4].loaded?.();
    expect(onMap()).toEqual(["t5"]);
    expect(shownTimes).toEqual(["t5"]);
  });

  it.each([
    [300, ["f0", "f1", "f2", "f3", "f4", "f5"]],
    [1200, ["f0", "f1", "f2", "f3", "f4"]],
    [2000, ["f0", "f1", "f2", "f3"]],
  ])("on a line where every image takes %i ms, frames asked every 900 ms come into view one after another", (loadMs, shown) => {
    const { swap, layers, shownTimes } = setUp();
    const arrivals: Array<{ at: number; layer: number }> = [];
    for (let at = 0; at <= 5000; at += 100) {
      for (const arrival of arrivals.filter((entry) => entry.at === at)) layers[arrival.layer].loaded?.();
      if (at % 900 === 0) {
        const before = layers.length;
        swap.show(`f${at / 900}`);
        if (layers.length > before) arrivals.push({ at: at + loadMs, layer: before });
      }
    }
    expect(shownTimes).toEqual(shown);
  });

  it("asks for nothing when the frame is already on view or on its way", () => {
    const { swap, layers, shownTimes } = setUp();
    swap.show("t1");
    swap.show("t1");
    layers[0].loaded?.();
    swap.show("t1");
    expect(layers).toHaveLength(1);
    expect(shownTimes).toEqual(["t1", "t1"]);
  });

  it("goes back to the shown frame by dropping the one on its way", () => {
    const { swap, layers, onMap } = setUp();
    swap.show("t1");
    layers[0].loaded?.();
    swap.show("t2");
    swap.show("t1");
    expect(onMap()).toEqual(["t1"]);
    expect(layers).toHaveLength(2);
  });

  it("removes every layer when it goes away", () => {
    const { swap, layers, onMap } = setUp();
    swap.show(null);
    layers[0].loaded?.();
    swap.show("t2");
    swap.dispose();
    expect(onMap()).toEqual([]);
  });
});
