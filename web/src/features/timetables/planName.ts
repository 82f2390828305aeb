// A plan's name is checked where it is typed: a name the core would refuse
// is told under the field and keeps the page from going on, before a grid is
// built on it. An empty name only keeps the buttons off, as it always has.
import { inputProblem } from "../../api/errorText";
import { TimetablePatch } from "../../contract";

/** What is wrong with a typed plan name, in German, naming the field by `label`; null when it may go on. */
export function planNameProblem(name: string, label: string): string | null {
  if (name.trim() === "") return null;
  return inputProblem(TimetablePatch, { name }, { fields: { name: label } });
}
