import { describe, expect, it } from "vitest";
import { GestureShield, type Press } from "./gestureShield";

type Step =
  | { press: Partial<Press> }
  | "up"
  | "click"
  | "key"
  | "closes";

const at = (time: number, x = 100, y = 100, pointerType = "mouse"): { press: Partial<Press> } => ({ press: { time, x, y, pointerType } });

/** Runs the steps and tells, for each press, up and click, whether it was swallowed. */
function run(steps: Step[]): string {
  const shield = new GestureShield();
  const seen: string[] = [];
  for (const step of steps) {
    if (step === "closes") shield.dialogClosed();
    else if (step === "key") shield.key();
    else if (step === "up") seen.push(shield.follow() ? "UP" : "up");
    else if (step === "click") seen.push(shield.click() ? "CLICK" : "click");
    else seen.push(shield.press({ time: 0, x: 0, y: 0, pointerType: "mouse", ...step.press }) ? "PRESS" : "press");
  }
  return seen.join(" ");
}

// Upper case: swallowed before the page sees it.
describe("the gesture that closes a dialog", () => {
  it.each<[string, Step[], string]>([
    ["a double tap whose first click closes the dialog: the second tap reaches nothing", [at(0), "up", "click", "closes", at(120), "up", "click"], "press up click PRESS UP CLICK"],
    ["a triple tap: the third tap too", [at(0), "click", "closes", at(120), "click", at(250), "click"], "press click PRESS CLICK PRESS CLICK"],
    ["a dialog closed by the press itself (its backdrop): the rest of that press", [at(0), "closes", "up", "click", at(700), "click"], "press UP CLICK press click"],
    ["a dialog closed by a quick answer to the first tap: the second tap", [at(0), "click", at(100), "click", "closes", at(300), "click"], "press click press click PRESS CLICK"],
    ["a double tap with no dialog closing goes through", [at(0), "click", at(120), "click"], "press click press click"],
    ["a tap elsewhere right after the close goes through", [at(0), "click", "closes", at(120, 300, 100), "click"], "press click press click"],
    ["a tap on the same spot after the double-tap pause goes through", [at(0), "click", "closes", at(501), "click"], "press click press click"],
    ["a mouse a few pixels beside the first press: a new gesture", [at(0), "click", "closes", at(100, 100, 112), "click"], "press click press click"],
    [
      "a finger as far beside it: the same double tap",
      [at(0, 100, 100, "touch"), "click", "closes", at(100, 100, 112, "touch"), "click"],
      "press click PRESS CLICK",
    ],
    ["after the new gesture, the old one is over", [at(0), "click", "closes", at(100, 400, 400), "click", at(200), "click"], "press click press click press click"],
    ["a dialog closed by a key before any tap arms nothing", ["closes", at(0), "click", at(100), "click"], "press click press click"],
    ["a key after the close: its click is the keyboard's", [at(0), "closes", "key", "click"], "press click"],
    ["a dialog closed by a key after a tap: the same spot tapped again is a new gesture", [at(0), "click", "key", "closes", at(100), "click"], "press click press click"],
  ])("%s", (_name, steps, expected) => {
    expect(run(steps)).toBe(expected);
  });
});
