// The dashboard in edit mode: the grid library with dragging by the handle
// and resizing at the top, bottom and bottom-right edges.
import ReactGridLayout, { verticalCompactor, type Layout, type LayoutItem } from "react-grid-layout";
import "react-grid-layout/css/styles.css";
import { GRID_COLUMNS, GRID_MARGIN, GRID_ROW_HEIGHT } from "./gridLayout";
import type { GridLayoutProps } from "./StaticGridLayout";
import "./dashboardGrid.css";

export interface EditableGridLayoutProps extends GridLayoutProps {
  /** After a drag or a resize has stopped: the layout after it and the item moved. */
  onLayoutStop(after: Layout, old: LayoutItem | null, item: LayoutItem | null): void;
}

export function EditableGridLayout({ width, layout, onLayoutStop, children }: EditableGridLayoutProps) {
  return (
    <ReactGridLayout
      width={width}
      layout={layout}
      gridConfig={{ cols: GRID_COLUMNS, rowHeight: GRID_ROW_HEIGHT, margin: [...GRID_MARGIN], containerPadding: [0, 0] }}
      dragConfig={{ enabled: true, handle: ".widget-drag-handle", cancel: ".widget-action", enableUserSelectHack: false }}
      resizeConfig={{ enabled: true, handles: ["s", "n", "se"], enableUserSelectHack: false }}
      compactor={verticalCompactor}
      onDragStop={onLayoutStop}
      onResizeStop={onLayoutStop}
    >
      {children}
    </ReactGridLayout>
  );
}
