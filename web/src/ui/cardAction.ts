// An action button inside a card that opens on a click or a double click
// (a note, a calendar, a timetable plan): its clicks, double clicks and keys
// stay its own. Without this, the two clicks of a double tap on "Löschen"
// reach the card too and open the editor of what is being deleted.
import type { KeyboardEvent, MouseEvent } from "react";

/** The handlers of an action button inside a clickable card; `action` runs on its click alone. */
export function cardAction(action: () => void) {
  return {
    onClick: (click: MouseEvent) => {
      // A card that is a link would follow it as well.
      click.preventDefault();
      click.stopPropagation();
      action();
    },
    onDoubleClick: (click: MouseEvent) => click.stopPropagation(),
    onKeyDown: (key: KeyboardEvent) => key.stopPropagation(),
  };
}
