// The dashboard outside edit mode: the widgets where the grid library would
// place them (its vertical compaction and pixel arithmetic), without its drag
// and resize machinery, which only edit mode loads.
import { Children, cloneElement, isValidElement, type CSSProperties, type ReactElement, type ReactNode } from "react";
import { bottom, calcGridItemPosition, cloneLayout, verticalCompactor, type Layout } from "react-grid-layout/core";
import { cn } from "../../ui/cn";
import { GRID_COLUMNS, GRID_MARGIN, GRID_ROW_HEIGHT } from "./gridLayout";

export interface GridLayoutProps {
  /** The container's width in whole pixels. */
  width: number;
  layout: Layout;
  /** One element per layout item, keyed by the item's id. */
  children: ReactNode;
}

type PlacedChild = ReactElement<{ className?: string; style?: CSSProperties }>;

export function StaticGridLayout({ width, layout, children }: GridLayoutProps) {
  const placed = verticalCompactor.compact(cloneLayout(layout), GRID_COLUMNS);
  const positions = {
    cols: GRID_COLUMNS,
    margin: GRID_MARGIN,
    containerPadding: [0, 0] as const,
    containerWidth: width,
    rowHeight: GRID_ROW_HEIGHT,
    maxRows: Infinity,
  };
  const rows = bottom(placed);
  return (
    <div className="react-grid-layout" style={{ position: "relative", height: rows * GRID_ROW_HEIGHT + (rows - 1) * GRID_MARGIN[1] }}>
      {Children.map(children, (child) => {
        if (!isValidElement(child)) return null;
        const item = placed.find((entry) => entry.i === String(child.key));
        if (!item) return null;
        const { left, top, width: itemWidth, height } = calcGridItemPosition(positions, item.x, item.y, item.w, item.h);
        const element = child as PlacedChild;
        return cloneElement(element, {
          className: cn(element.props.className, "react-grid-item"),
          style: { ...element.props.style, position: "absolute", width: itemWidth, height, transform: `translate(${left}px, ${top}px)` },
        });
      })}
    </div>
  );
}
