// The widgets of a dashboard, read one by one: a widget whose record the
// contract refuses (most often data of an outside service in a shape nobody
// expected) stays in its place as a refused widget, and the rest of the
// dashboard is shown. A widget of a type this UI does not know (a newer core)
// keeps its frame too, so its card can say so. Only a widget that cannot even
// be placed is left out.
import * as z from "zod";
import { Widget, WidgetPosition, WidgetStatus, WidgetType } from "../contract/index.js";

const WidgetFrame = z.object({
  id: z.string().min(1),
  layoutId: z.string().min(1),
  title: z.string().min(1),
  // Any type: the known ones were checked in full before the frame is read.
  widgetType: z.string().min(1),
  position: WidgetPosition,
  enabled: z.boolean(),
  status: WidgetStatus,
  createdAt: z.string(),
  updatedAt: z.string(),
});

const REFUSED = "contractRefused";

/** A widget the contract refused: its frame only, with no settings and no data. */
export function isRefusedWidget(widget: Widget): boolean {
  return (widget as unknown as Record<string, unknown>)[REFUSED] === true;
}

export function readDashboardWidgets(items: readonly unknown[]): Widget[] {
  return items.flatMap((item) => {
    const parsed = Widget.safeParse(item);
    if (parsed.success) return [parsed.data];
    const frame = WidgetFrame.safeParse(item);
    if (!frame.success) return [];
    // Typed as a widget so that the grid places it like any other; the card
    // tells it apart and never hands it to a body.
    if (!WidgetType.safeParse(frame.data.widgetType).success) {
      return [{ ...frame.data, settings: {}, renderData: null } as unknown as Widget];
    }
    return [{ ...frame.data, settings: {}, renderData: null, [REFUSED]: true } as unknown as Widget];
  });
}
