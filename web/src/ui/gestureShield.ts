// A gesture ends with its dialog. A tap that closes a dialog takes the dialog
// away under the finger: the rest of that tap, and the second tap of a double
// tap, would land on whatever lay beneath it (the cell below "Übernehmen",
// the card of the plan just deleted). Every dialog closes through the modal
// stack, which tells this shield; from then on, presses that continue the
// closing gesture (close in time and place to its last press) are swallowed,
// with every event they make, before anything on the page sees them. A press
// elsewhere or later starts a new gesture and goes through as usual.

/** Longest pause between two presses of one double tap. */
export const DOUBLE_TAP_MS = 500;

/** How far apart two presses of one double tap may land: a finger lands less exactly than a mouse. */
const SLOP_PX: Readonly<Record<string, number>> = { mouse: 8, pen: 24, touch: 40 };

export interface Press {
  /** The event's time stamp, in milliseconds. */
  time: number;
  x: number;
  y: number;
  pointerType: string;
}

/** Whether `next` is a further press of the gesture whose last press was `earlier`. */
export function continuesGesture(earlier: Press, next: Press): boolean {
  const pause = next.time - earlier.time;
  if (pause < 0 || pause > DOUBLE_TAP_MS) return false;
  const slop = SLOP_PX[next.pointerType] ?? SLOP_PX.touch;
  return Math.hypot(next.x - earlier.x, next.y - earlier.y) <= slop;
}

/** What the shield decides from the presses it sees and the dialogs that close; free of the DOM. */
export class GestureShield {
  private lastPress: Press | null = null;
  /** The last press has not reached its click yet. */
  private pressUnderway = false;
  /** A dialog closed since the last press: the gesture of that press must not reach the page. */
  private armed = false;
  /** The events of the current press are swallowed. */
  private swallowing = false;

  /** A pointer went down; true when this press and its events are swallowed. */
  press(press: Press): boolean {
    const continues = this.armed && this.lastPress !== null && continuesGesture(this.lastPress, press);
    this.armed = continues;
    this.swallowing = continues;
    this.lastPress = press;
    this.pressUnderway = true;
    return continues;
  }

  /** Any later event of a press (up, click, the mouse events a touch makes); true when swallowed. */
  follow(): boolean {
    return this.swallowing;
  }

  /** The click that ends a press; true when swallowed. */
  click(): boolean {
    this.pressUnderway = false;
    return this.swallowing;
  }

  /** A key was pressed: the tap's gesture is over, and a dialog the key closes was not closed by a tap. */
  key(): void {
    this.lastPress = null;
    this.armed = false;
    this.swallowing = false;
    this.pressUnderway = false;
  }

  /** A dialog closed. The rest of a press still under way is swallowed, and so are presses that continue it. */
  dialogClosed(): void {
    if (this.lastPress === null) return;
    this.armed = true;
    if (this.pressUnderway) this.swallowing = true;
  }
}

const shield = new GestureShield();
let installed = false;

const FOLLOWING_EVENTS = ["pointerup", "pointercancel", "mousedown", "mouseup", "dblclick", "auxclick", "contextmenu", "click"] as const;
// Stopped only: their mouse events and click are swallowed in turn, and a listener that may cancel a touch
// would make every scroll of the page wait for the script.
const TOUCH_EVENTS = ["touchstart", "touchend"] as const;

function swallow(event: Event) {
  if (event.cancelable) event.preventDefault();
  event.stopImmediatePropagation();
}

/**
 * Listens on the window before anything of the page does. Only the browser's own input counts (an event a
 * script dispatches has no finger behind it). Called whenever a dialog opens; installs once.
 */
export function installGestureShield(target: Window = window): void {
  if (installed) return;
  installed = true;
  target.addEventListener(
    "pointerdown",
    (event) => {
      if (!event.isTrusted) return;
      const press = { time: event.timeStamp, x: event.clientX, y: event.clientY, pointerType: event.pointerType || "mouse" };
      if (shield.press(press)) swallow(event);
    },
    { capture: true },
  );
  for (const type of FOLLOWING_EVENTS) {
    target.addEventListener(
      type,
      (event) => {
        if (!event.isTrusted) return;
        if (type === "click" ? shield.click() : shield.follow()) swallow(event);
      },
      { capture: true },
    );
  }
  for (const type of TOUCH_EVENTS) {
    target.addEventListener(
      type,
      (event) => {
        if (event.isTrusted && shield.follow()) event.stopImmediatePropagation();
      },
      { capture: true, passive: true },
    );
  }
  target.addEventListener("keydown", () => shield.key(), { capture: true });
}

/** The modal stack's word that a dialog has closed. */
export function endGestureWithDialog(): void {
  shield.dialogClosed();
}
