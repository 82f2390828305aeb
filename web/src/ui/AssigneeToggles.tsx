import type { User } from "../contract";
import { cn } from "./cn";

export interface AssigneeTogglesProps {
  users: readonly User[];
  selected: readonly string[];
  onToggle(userId: string): void;
}

/** One toggle per family member; pressed members are dark. Used by the task and routine editors. */
export function AssigneeToggles({ users, selected, onToggle }: AssigneeTogglesProps) {
  return (
    <div className="flex flex-wrap gap-3">
      {users.map((user) => {
        const pressed = selected.includes(user.id);
        return (
          <button
            key={user.id}
            type="button"
            data-testid={`assignee-toggle-${user.id}`}
            aria-pressed={pressed}
            onClick={() => onToggle(user.id)}
            className={cn(
              "flex min-h-14 min-w-32 flex-col items-start justify-center rounded-xl border px-4 text-left transition",
              pressed ? "border-slate-900 bg-slate-900 text-white" : "border-slate-200 bg-white text-slate-900 hover:bg-slate-50",
            )}
          >
            <span className="font-semibold">{user.displayName}</span>
            <span className={cn("text-xs", pressed ? "text-slate-300" : "text-slate-500")}>
              {user.role === "PARENT" ? "Elternteil" : "Kind"}
            </span>
          </button>
        );
      })}
    </div>
  );
}

/** Adds the id when absent, removes it when present; the order of choosing is kept. */
export function toggleId(list: readonly string[], id: string): string[] {
  return list.includes(id) ? list.filter((entry) => entry !== id) : [...list, id];
}
