// What only a round of editing needs, loaded together when it starts: the
// grid library's dragging and resizing, the catalogue and the settings dialog.
export { EditableGridLayout } from "./EditableGridLayout";
export { WidgetCatalogDialog } from "./WidgetCatalogDialog";
export { WidgetSettingsDialog } from "./WidgetSettingsDialog";
