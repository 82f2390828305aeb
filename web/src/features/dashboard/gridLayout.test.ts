import { describe, expect, it } from "vitest";
import type { WidgetPosition } from "../../contract";
import { buildGridLayout, movesAfterLayoutChange, positionAfterMove, rowsForContentHeight } from "./gridLayout";

const position = (y: number, h: number, minH = 1): WidgetPosition => ({ x: 3, y, w: 4, h, minW: 1, minH });
const widget = (id: string, y: number, h: number, createdAt: string, minH = 1) => ({ id, position: position(y, h, minH), createdAt });
const never = () => false;

describe("grid layout", () => {
  it("stacks widgets of the same row by creation time and never overlaps", () => {
    const items = buildGridLayout(
      [widget("new", 0, 2, "2026-02-01"), widget("old", 0, 5, "2026-01-01"), widget("third", 3, 2, "2026-01-05")],
      never,
      new Map(),
    );
    expect(items.map(({ i, x, y, w, h }) => ({ i, x, y, w, h }))).toEqual([
      { i: "old", x: 0, y: 0, w: 12, h: 5 },
      { i: "new", x: 0, y: 5, w: 12, h: 2 },
      { i: "third", x: 0, y: 7, w: 12, h: 2 },
    ]);
    expect(items[0]).toMatchObject({ minW: 12, maxW: 12, isResizable: true });
  });

  it("draws a widget below its minimum height at that minimum", () => {
    expect(buildGridLayout([widget("a", 0, 1, "x", 3)], never, new Map())[0].h).toBe(3);
  });

  it("uses measured rows only for widgets whose height follows content", () => {
    const auto = (w: { id: string }) => w.id === "auto";
    const items = buildGridLayout([widget("auto", 0, 2, "a", 3), widget("fixed", 2, 2, "b")], auto, new Map([["auto", 7], ["fixed", 9]]));
    expect(items.map((item) => [item.i, item.y, item.h, item.isResizable])).toEqual([
      ["auto", 0, 7, false],
      ["fixed", 7, 2, true],
    ]);
  });

  it.each([
    [300, 40, 7],
    [0, 40, 1],
    [2, 40, 1],
    [3, 40, 2],
    // A card of 5 rows is 274 px high: 206 px of content fit beside 68 px of chrome, 207 do not.
    [206, 68, 5],
    [207, 68, 6],
    // What a 40 px allowance would fit into 7 rows needs 8 beside the measured chrome.
    [330, 68, 8],
    [0, 68, 2],
  ])("gives content of %i px beside %i px of chrome %i rows", (height, chrome, rows) => {
    expect(rowsForContentHeight(height, chrome)).toBe(rows);
  });

  it.each([
    ["a negative row as row 0", { y: -2, h: 4 }, { x: 0, y: 0, w: 12, h: 4, minW: 1, minH: 2 }],
    ["a resize below the minimum as the minimum", { y: 3, h: 1 }, { x: 0, y: 3, w: 12, h: 2, minW: 1, minH: 2 }],
  ])("writes %s", (_, item, expected) => {
    expect(positionAfterMove(position(5, 4, 2), item)).toEqual(expected);
  });

  it("sends the moved widget and every widget whose row changed", () => {
    const widgets = [widget("old", 0, 4, "a"), widget("mid", 0, 2, "b"), widget("last", 6, 3, "c")];
    // "last" dragged to the top: the grid library compacts the others below it.
    const after = [
      { i: "last", y: 0, h: 3 },
      { i: "old", y: 3, h: 4 },
      { i: "mid", y: 7, h: 2 },
    ];
    expect(movesAfterLayoutChange(widgets, after, "last")).toEqual([
      { widgetId: "last", position: { x: 0, y: 0, w: 12, h: 3, minW: 1, minH: 1 } },
      { widgetId: "old", position: { x: 0, y: 3, w: 4, h: 4, minW: 1, minH: 1 } },
      { widgetId: "mid", position: { x: 0, y: 7, w: 4, h: 2, minW: 1, minH: 1 } },
    ]);
  });

  it("sends only the moved widget when no other row changed", () => {
    const widgets = [widget("a", 0, 4, "a"), widget("b", 4, 2, "b")];
    expect(movesAfterLayoutChange(widgets, [{ i: "a", y: 0, h: 4 }, { i: "b", y: 4, h: 5 }], "b").map((m) => m.widgetId)).toEqual(["b"]);
  });
});
