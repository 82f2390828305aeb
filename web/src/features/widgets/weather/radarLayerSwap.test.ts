import { describe, expect, it } from "vitest";
import { RadarLayerSwap } from "./radarLayerSwap";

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

  it("drops a frame still loading when a newer one is asked for, so requests never pile up", () => {
    const { swap, layers, shownTimes, onMap } = setUp();
    swap.show("t1");
    layers[0].loaded?.();
    swap.show("t2");
    swap.show("t3");
    expect(onMap()).toEqual(["t1", "t3?"]);
    // The dropped frame's late answer changes nothing.
    layers[1].loaded?.();
    expect(onMap()).toEqual(["t1", "t3?"]);
    layers[2].loaded?.();
    expect(onMap()).toEqual(["t3"]);
    expect(shownTimes).toEqual(["t1", "t3"]);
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
