// Grid arithmetic of the dashboards: every widget spans the full width, the
// widgets stand in the order of their stored rows, and none overlaps another
// whatever positions the core stored.
import type { Widget, WidgetPosition } from "../../contract";

export const GRID_COLUMNS = 12;
export const GRID_ROW_HEIGHT = 42;
export const GRID_MARGIN: readonly [number, number] = [0, 16];
/** One row plus the vertical margin. */
const ROW_PITCH = GRID_ROW_HEIGHT + GRID_MARGIN[1];

export interface GridItem {
  i: string;
  x: number;
  y: number;
  w: number;
  h: number;
  minW: number;
  maxW: number;
  minH: number;
  isResizable: boolean;
}

type LayoutWidget = Pick<Widget, "id" | "position" | "createdAt">;

/** Stored rows first, ties by creation time (older first). */
export function sortWidgets<T extends LayoutWidget>(widgets: readonly T[]): T[] {
  return [...widgets].sort((a, b) => {
    const byRow = (Number.isFinite(a.position.y) ? a.position.y : Infinity) - (Number.isFinite(b.position.y) ? b.position.y : Infinity);
    if (byRow !== 0 && !Number.isNaN(byRow)) return byRow;
    return a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0;
  });
}

/** Pixels of a span of rows, the margins between them included. */
export function rowsHeightPx(rows: number): number {
  return Math.round(rows * GRID_ROW_HEIGHT + Math.max(0, rows - 1) * GRID_MARGIN[1]);
}

/** Pixels from the grid's top to the top of a row. */
export function rowTopPx(row: number): number {
  return Math.round(row * ROW_PITCH);
}

/**
 * Rows an auto-height widget needs for its measured content and the card's
 * measured chrome around it (padding, border, title, gaps). A card of n rows
 * is n row heights plus the n - 1 margins between them high.
 */
export function rowsForContentHeight(contentHeight: number, chromeHeight: number): number {
  return Math.max(1, Math.ceil((contentHeight + chromeHeight + GRID_MARGIN[1]) / ROW_PITCH));
}

export function buildGridLayout(
  widgets: readonly LayoutWidget[],
  isAutoHeight: (widget: LayoutWidget) => boolean,
  measuredRows: ReadonlyMap<string, number>,
): GridItem[] {
  let bottom = 0;
  return sortWidgets(widgets).map((widget) => {
    const { position } = widget;
    const auto = isAutoHeight(widget);
    const measured = auto ? measuredRows.get(widget.id) : undefined;
    const h = Math.max(measured ?? position.h, position.minH);
    const y = Math.max(Number.isFinite(position.y) ? position.y : bottom, bottom);
    bottom = y + h;
    return { i: widget.id, x: 0, y, w: GRID_COLUMNS, h, minW: GRID_COLUMNS, maxW: GRID_COLUMNS, minH: position.minH, isResizable: !auto };
  });
}

/** The position written back after a drag or a resize stops. */
export function positionAfterMove(stored: WidgetPosition, item: { y: number; h: number }): WidgetPosition {
  return { x: 0, y: Math.max(0, item.y), w: GRID_COLUMNS, h: Math.max(stored.minH, item.h), minW: stored.minW, minH: stored.minH };
}

/**
 * The moves to send after a drag or resize stopped: the moved widget, and
 * every other widget whose row now differs from its stored row. Sending only
 * the moved widget would leave it below an older widget that shares its row.
 */
export function movesAfterLayoutChange(
  widgets: readonly Pick<Widget, "id" | "position">[],
  after: readonly { i: string; y: number; h: number }[],
  movedId: string,
): Array<{ widgetId: string; position: WidgetPosition }> {
  const moves: Array<{ widgetId: string; position: WidgetPosition }> = [];
  for (const item of after) {
    const widget = widgets.find((candidate) => candidate.id === item.i);
    if (!widget) continue;
    if (item.i === movedId) moves.unshift({ widgetId: item.i, position: positionAfterMove(widget.position, item) });
    else if (widget.position.y !== Math.max(0, item.y)) {
      // Others keep their stored height; only their row follows the grid.
      moves.push({ widgetId: item.i, position: { ...widget.position, x: 0, y: Math.max(0, item.y) } });
    }
  }
  return moves;
}
