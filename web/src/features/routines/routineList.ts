// Which routine templates the list shows, and in which order.
import type { RoutineTemplate, User } from "../../contract";

const collator = new Intl.Collator("de-DE");

export function firstAssigneeName(template: Pick<RoutineTemplate, "assigneeIds">, users: readonly User[]): string {
  const first = template.assigneeIds[0];
  return users.find((user) => user.id === first)?.displayName ?? "Unbekannt";
}

export function visibleTemplates(templates: readonly RoutineTemplate[], users: readonly User[], personId: string | null): RoutineTemplate[] {
  return templates
    .filter((template) => !personId || template.assigneeIds.includes(personId))
    .sort(
      (a, b) =>
        collator.compare(a.title, b.title) || collator.compare(firstAssigneeName(a, users), firstAssigneeName(b, users)),
    );
}
