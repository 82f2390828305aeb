// A failure is shown where the tap was, and that place may lie at the edge of
// the window (the last row of a long list): its element is brought into view
// the moment it appears, moving the page no more than needed.

/** A ref callback: the element scrolls into view when it mounts. */
export function revealOnShow(element: HTMLElement | null): void {
  // Not every engine the tests run in scrolls.
  element?.scrollIntoView?.({ block: "nearest" });
}
