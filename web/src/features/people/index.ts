// What other areas (the profile page) take from people administration.
export { PresentationEditor, type PresentationEditorProps } from "./PresentationEditor";
export { PinSection, type PinSectionProps } from "./PinSection";
export type { AppearanceValue } from "./appearance";
