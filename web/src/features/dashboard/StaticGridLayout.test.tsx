// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { EditableGridLayout } from "./EditableGridLayout";
import type { GridItem } from "./gridLayout";
import { StaticGridLayout } from "./StaticGridLayout";

afterEach(cleanup);

const item = (i: string, y: number, h: number, minH = 1): GridItem => ({ i, x: 0, y, w: 12, h, minW: 12, maxW: 12, minH, isResizable: false });

/** Each item's box as the page draws it, by id. */
function placements(container: HTMLElement) {
  const grid = container.querySelector<HTMLElement>(".react-grid-layout")!;
  const items = [...grid.querySelectorAll<HTMLElement>("[data-item]")].map((element) => [
    element.dataset.item,
    { transform: element.style.transform.replace(/\s/g, ""), width: element.style.width, height: element.style.height },
  ]);
  return { height: grid.style.height, items: Object.fromEntries(items) };
}

describe("static grid layout", () => {
  it.each([
    ["stacked widgets", 1000, [item("a", 0, 4), item("b", 4, 2), item("c", 6, 7)]],
    ["a gap the grid closes", 1000, [item("a", 0, 3), item("b", 10, 2)]],
    ["widgets listed out of row order", 961, [item("b", 9, 2), item("a", 0, 5), item("c", 30, 1)]],
    ["one tall widget", 733, [item("a", 0, 20, 5)]],
  ])("places %s where the grid library places them", (_, width, layout) => {
    const cards = layout.map((entry) => <div key={entry.i} data-item={entry.i} />);
    const still = render(
      <StaticGridLayout width={width} layout={layout}>
        {cards}
      </StaticGridLayout>,
    );
    const expected = placements(still.container);
    cleanup();
    const editable = render(
      <EditableGridLayout width={width} layout={layout} onLayoutStop={() => undefined}>
        {cards}
      </EditableGridLayout>,
    );
    expect(placements(editable.container)).toEqual(expected);
    expect(Object.keys(expected.items)).toEqual(layout.map((entry) => entry.i));
  });
});
