// The dashboard outside edit mode: the widgets where the grid library puts
// them, without any of its code, which only edit mode loads. Every widget
// spans the full width, so the library's vertical compaction stacks them in
// row order without gaps, and its pixel arithmetic reduces to rows.
import { Children, cloneElement, isValidElement, type CSSProperties, type ReactElement, type ReactNode } from "react";
import type { Layout } from "react-grid-layout";
import { cn } from "../../ui/cn";
import { rowsHeightPx, rowTopPx } from "./gridLayout";

export interface GridLayoutProps {
  /** The container's width in whole pixels. */
  width: number;
  layout: Layout;
  /** One element per layout item, keyed by the item's id. */
  children: ReactNode;
}

type PlacedChild = ReactElement<{ className?: string; style?: CSSProperties }>;

/** Row of each item once the gaps are closed: stacked in the order of their rows, as the library compacts. */
function stackedRows(layout: Layout): Map<string, { y: number; h: number }> {
  const placed = new Map<string, { y: number; h: number }>();
  let next = 0;
  for (const item of [...layout].sort((a, b) => a.y - b.y || a.x - b.x)) {
    placed.set(item.i, { y: next, h: item.h });
    next += item.h;
  }
  return placed;
}

export function StaticGridLayout({ width, layout, children }: GridLayoutProps) {
  const placed = stackedRows(layout);
  const rows = [...placed.values()].reduce((bottom, item) => Math.max(bottom, item.y + item.h), 0);
  return (
    <div className="react-grid-layout" style={{ position: "relative", height: rowsHeightPx(rows) }}>
      {Children.map(children, (child) => {
        if (!isValidElement(child)) return null;
        const item = placed.get(String(child.key));
        if (!item) return null;
        const element = child as PlacedChild;
        return cloneElement(element, {
          className: cn(element.props.className, "react-grid-item"),
          style: { ...element.props.style, position: "absolute", width, height: rowsHeightPx(item.h), transform: `translate(0px, ${rowTopPx(item.y)}px)` },
        });
      })}
    </div>
  );
}
